// Whether a generated XML text parses: a whole document, or a fragment of elements.
#pragma once

#include <libxml/parser.h>

#include <string>

inline bool ParsesAsXml(const std::string& text, bool fragment) {
  if (fragment) {
    xmlNodePtr list = nullptr;
    const int rc = xmlParseBalancedChunkMemory(nullptr, nullptr, nullptr, 0,
                                               reinterpret_cast<const xmlChar*>(text.c_str()), &list);
    xmlFreeNodeList(list);
    return rc == 0;
  }
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "generated.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeDoc(doc);
  return doc != nullptr;
}
