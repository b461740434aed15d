// A rough Java scanner for checking what the import wrote against its source: finds comments,
// member bodies and the members of a type, independently of the import's own grammar. Used by
// the import corpus test and by the import sweep over real-world sources.
#pragma once

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace java_pieces {

// A file's bytes with CR LF taken as LF.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string out;
  const std::string bytes = text.str();
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
  return out;
}

// Comments, string, character and text-block literals, words and single-character punctuation.
struct Piece {
  enum Kind { Word, Punct, Literal, Comment } kind;
  std::size_t begin, end;
  std::string text;
};

// The character spelled at i, reading a Unicode escape as Java does ("\u002a" is "*"); *n is
// how many characters spell it.
inline int SpelledAt(const std::string& s, std::size_t i, std::size_t* n) {
  *n = 1;
  if (i >= s.size()) return -1;
  if (s[i] != '\\' || i + 1 >= s.size() || s[i + 1] != 'u') return static_cast<unsigned char>(s[i]);
  std::size_t slashes = 0;
  while (slashes < i && s[i - 1 - slashes] == '\\') ++slashes;
  std::size_t k = i + 1;
  while (k < s.size() && s[k] == 'u') ++k;
  if (slashes % 2 != 0 || k + 4 > s.size()) return '\\';
  for (std::size_t h = k; h < k + 4; ++h)
    if (!std::isxdigit(static_cast<unsigned char>(s[h]))) return '\\';
  *n = k + 4 - i;
  return std::stoi(s.substr(k, 4), nullptr, 16);
}

inline std::vector<Piece> Scan(const std::string& s) {
  std::vector<Piece> out;
  std::size_t i = 0;
  auto isWord = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 128; };
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t start = i;
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    if (s.compare(i, 2, "//") == 0) {
      std::size_t n = 1;
      for (i += 2; i < s.size(); i += n) {
        int d = SpelledAt(s, i, &n);
        if (d == '\n' || d == '\r') break;
      }
      out.push_back({Piece::Comment, start, i, s.substr(start, i - start)});
      continue;
    }
    if (s.compare(i, 2, "/*") == 0) {
      std::size_t n = 1, m = 1;
      for (i += 2; i < s.size(); i += n)
        if (SpelledAt(s, i, &n) == '*' && SpelledAt(s, i + n, &m) == '/') {
          i += n + m;
          break;
        }
      i = std::min(i, s.size());
      out.push_back({Piece::Comment, start, i, s.substr(start, i - start)});
      continue;
    }
    if (s.compare(i, 3, "\"\"\"") == 0) {
      i += 3;
      while (i < s.size() && s.compare(i, 3, "\"\"\"") != 0) i += s[i] == '\\' ? 2 : 1;
      i = std::min(s.size(), i + 3);
      out.push_back({Piece::Literal, start, i, s.substr(start, i - start)});
      continue;
    }
    if (c == '"' || c == '\'') {
      ++i;
      while (i < s.size() && s[i] != static_cast<char>(c) && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
      i = std::min(s.size(), i + 1);
      out.push_back({Piece::Literal, start, i, s.substr(start, i - start)});
      continue;
    }
    if (isWord(c)) {
      while (i < s.size() && isWord(static_cast<unsigned char>(s[i]))) ++i;
      out.push_back({Piece::Word, start, i, s.substr(start, i - start)});
      continue;
    }
    ++i;
    out.push_back({Piece::Punct, start, i, s.substr(start, 1)});
  }
  return out;
}

// The bodies of methods, constructors and initialisers: the blocks that stand directly in a
// type body and whose head (since the last ";", "{" or "}") declares no type and assigns nothing.
inline std::vector<std::string> Bodies(const std::string& s) {
  std::vector<Piece> pieces = Scan(s);
  std::vector<std::string> bodies;
  std::vector<char> stack;  // 'T' type body, 'B' member body, 'O' any other brace
  std::vector<std::size_t> opens;
  std::vector<const Piece*> head;
  for (const Piece& p : pieces) {
    if (p.kind == Piece::Comment) continue;
    if (p.kind == Piece::Punct && p.text == "{") {
      bool declaresType = false, assigns = false;
      for (std::size_t k = 0; k < head.size(); ++k) {
        const std::string& t = head[k]->text;
        bool afterDot = k > 0 && head[k - 1]->text == ".";
        if (head[k]->kind == Piece::Word && !afterDot &&
            (t == "class" || t == "interface" || t == "enum" || t == "record"))
          declaresType = true;
        if (t == "=" || t == "new" || t == "->") assigns = true;
      }
      char kind = 'O';
      if (declaresType)
        kind = 'T';
      else if (!stack.empty() && stack.back() == 'T' && !assigns && !head.empty())
        kind = 'B';
      else if (!stack.empty() && stack.back() == 'T' && head.empty())
        kind = 'B';  // an initialiser block
      // An enum constant's body is a type body too.
      if (kind == 'B' && !head.empty() && head.back()->kind == Piece::Word && head.size() == 1 &&
          std::isupper(static_cast<unsigned char>(head.back()->text[0])) && head.back()->text != "static")
        kind = 'T';
      stack.push_back(kind);
      opens.push_back(p.begin);
      head.clear();
      continue;
    }
    if (p.kind == Piece::Punct && p.text == "}") {
      if (!stack.empty()) {
        if (stack.back() == 'B') bodies.push_back(s.substr(opens.back(), p.end - opens.back()));
        stack.pop_back();
        opens.pop_back();
      }
      head.clear();
      continue;
    }
    if (p.kind == Piece::Punct && p.text == ";") {
      head.clear();
      continue;
    }
    if (p.kind == Piece::Punct && p.text == "," && !stack.empty() && stack.back() == 'T') {
      head.clear();  // between enum constants
      continue;
    }
    head.push_back(&p);
  }
  return bodies;
}

// The import drops the blanks and tabs before a member body's last brace.
inline std::string TrimBeforeLastBrace(std::string body) {
  body.pop_back();
  while (!body.empty() && (body.back() == ' ' || body.back() == '\t')) body.pop_back();
  return body + "}";
}

inline std::vector<std::string> Comments(const std::string& s) {
  std::vector<std::string> out;
  for (const Piece& p : Scan(s))
    if (p.kind == Piece::Comment) out.push_back(p.text);
  return out;
}

// The members declared directly in the body of the top-level type typeName, each as "kind:name"
// ("t:" nested type, "m:" method or constructor, "f:" field, "init" / "static init"), with how
// often each occurs. Empty when the file declares no such type.
inline std::map<std::string, int> Members(const std::string& s, const std::string& typeName) {
  std::vector<Piece> all = Scan(s);
  std::vector<const Piece*> p;
  for (const Piece& piece : all)
    if (piece.kind != Piece::Comment) p.push_back(&piece);
  auto is = [&](std::size_t k, const char* text) { return k < p.size() && p[k]->text == text; };
  auto isTypeWord = [&](std::size_t k) {
    return k < p.size() && p[k]->kind == Piece::Word &&
           (p[k]->text == "class" || p[k]->text == "interface" || p[k]->text == "enum" || p[k]->text == "record") &&
           !(k > 0 && is(k - 1, ".")) && k + 1 < p.size() && p[k + 1]->kind == Piece::Word;
  };
  // The body of the top-level type.
  std::size_t k = 0;
  int depth = 0;
  for (; k < p.size(); ++k) {
    if (is(k, "{")) ++depth;
    if (is(k, "}")) --depth;
    if (depth == 0 && isTypeWord(k) && p[k + 1]->text == typeName) break;
  }
  std::map<std::string, int> members;
  while (k < p.size() && !is(k, "{")) ++k;
  if (k >= p.size()) return members;
  ++k;
  // A member: pieces up to a ";" outside any brackets, or up to the closing brace of a body that
  // no "=" comes before.
  std::vector<const Piece*> head;
  while (k < p.size() && !is(k, "}")) {
    head.clear();
    int nest = 0;
    bool assigned = false, hadBody = false;
    while (k < p.size()) {
      const std::string& t = p[k]->text;
      if (p[k]->kind == Piece::Punct) {
        if (nest == 0 && t == ";") {
          ++k;
          break;
        }
        if (nest == 0 && t == "}") break;  // the type's end
        if (nest == 0 && t == "{" && !assigned) {
          // A body: skip it whole.
          int inner = 0;
          for (; k < p.size(); ++k) {
            if (is(k, "{")) ++inner;
            if (is(k, "}") && --inner == 0) break;
          }
          ++k;
          hadBody = true;
          // An array-typed method's dims, and the ";" some write after a body, belong to it.
          while (k < p.size() && is(k, ";")) ++k;
          break;
        }
        if (nest == 0 && t == "=") assigned = true;
        if (t == "(" || t == "[" || t == "{") ++nest;
        if (t == ")" || t == "]" || t == "}") --nest;
      }
      head.push_back(p[k]);
      ++k;
    }
    // Annotations are no part of the declaration's shape.
    std::vector<const Piece*> h;
    for (std::size_t i = 0; i < head.size(); ++i) {
      if (head[i]->text == "@" && i + 1 < head.size() && head[i + 1]->text != "interface") {
        ++i;
        while (i + 2 < head.size() && head[i + 1]->text == ".") i += 2;
        if (i + 1 < head.size() && head[i + 1]->text == "(") {
          int n = 0;
          for (++i; i < head.size(); ++i) {
            if (head[i]->text == "(") ++n;
            if (head[i]->text == ")" && --n == 0) break;
          }
        }
        continue;
      }
      h.push_back(head[i]);
    }
    if (h.empty() && !hadBody) continue;  // a lone ";"
    if (h.empty()) {
      ++members["init"];
      continue;
    }
    if (h.size() == 1 && h[0]->text == "static") {
      ++members["static init"];
      continue;
    }
    bool type = false;
    for (std::size_t i = 0; i + 1 < h.size() && !type; ++i) {
      const std::string& t = h[i]->text;
      if ((t == "class" || t == "interface" || t == "enum" || t == "record") && h[i + 1]->kind == Piece::Word &&
          !(i > 0 && h[i - 1]->text == ".")) {
        ++members["t:" + h[i + 1]->text];
        type = true;
      }
    }
    if (type) continue;
    std::size_t paren = h.size(), equals = h.size();
    for (std::size_t i = 0; i < h.size(); ++i) {
      if (h[i]->text == "(" && paren == h.size()) paren = i;
      if (h[i]->text == "=" && equals == h.size()) equals = i;
    }
    if (paren < equals && paren > 0) {
      ++members["m:" + h[paren - 1]->text];
      continue;
    }
    // Fields: the word before "=", "[", "," or the end of each declarator.
    int angle = 0, n = 0;
    bool inInit = false;
    std::string last;
    for (std::size_t i = 0; i <= h.size(); ++i) {
      const std::string t = i < h.size() ? h[i]->text : ",";
      if (t == "<") ++angle;
      if (t == ">") angle = std::max(0, angle - 1);
      if (t == "(" || t == "{" || t == "[") ++n;
      if (t == ")" || t == "}" || t == "]") --n;
      if (i < h.size() && h[i]->kind == Piece::Word && n == 0 && !inInit) last = h[i]->text;
      if (n == 0 && angle == 0 && t == "=" && !inInit) {
        if (!last.empty()) ++members["f:" + last];
        last.clear();
        inInit = true;
      } else if (n == 0 && angle == 0 && t == ",") {
        if (!inInit && !last.empty()) ++members["f:" + last];
        last.clear();
        inInit = false;
      }
    }
  }
  return members;
}

}  // namespace java_pieces
