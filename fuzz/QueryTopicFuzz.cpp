// The query service's messages: each line of the input is one message of a conversation, "E"
// and the text of an execute or "R" and a request item, over a diagram with classes, members,
// base-class links and associations (the diagram seed of the diagram file reader).
#include <fstream>
#include <sstream>

#include "app/query/OODTopic.h"
#include "fuzz/FuzzSupport.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/ModelRepository.h"

#ifndef TESSARY_FUZZ_DIAGRAM
#error "TESSARY_FUZZ_DIAGRAM names the diagram the conversations query"
#endif

namespace {

class FuzzModelSource : public QueryModelSource {
public:
  ClassDiagram* GetDiagramOnShow() override { return diagram.get(); }
  DiagramProject* GetOpenProject() override { return project.get(); }
  std::unique_ptr<ClassDiagram> diagram;
  std::unique_ptr<ModelRepository> project;
};

FuzzModelSource& Source() {
  static FuzzModelSource* source = [] {
    auto* made = new FuzzModelSource();
    std::ifstream file(TESSARY_FUZZ_DIAGRAM, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::string all = bytes.str();
    // The seed starts with the form byte of the diagram file entry point.
    DiagramReadResult result = ReadDiagramBytes(all.substr(all.empty() ? 0 : 1), true, "query.qdm");
    made->diagram = std::move(result.diagram);
    if (!made->diagram) made->diagram = std::make_unique<ClassDiagram>();
    // Members for the data and method iterators.
    for (Icon* icon : made->diagram->GetIcons()->Items()) {
      auto* cls = dynamic_cast<CClass*>(icon);
      if (cls == nullptr) continue;
      cls->AddDataMember(new Data(cls, "int", "qty", "Quantity", false, false, kAccessPrivate, "1"));
      cls->AddMethod(new Function(cls, "int", "total", "int x", "Sum", kKindMethod, false, false, false, true, false,
                                  false, kAccessPublic, nullptr));
    }
    made->project = std::make_unique<ModelRepository>();
    made->project->SetCopyright("(c) fuzz");
    return made;
  }();
  return *source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  OODTopic topic(Source());
  std::istringstream lines(FuzzBytes(data, size));
  std::string line;
  for (int n = 0; n < 200 && std::getline(lines, line); ++n) {
    if (line.empty()) continue;
    const std::string text = line.substr(line.size() > 1 ? 2 : 1);
    if (line[0] == 'E')
      topic.Execute(text);
    else
      (void)topic.Request(text);
  }
  return 0;
}
