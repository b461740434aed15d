// Helpers of the grammar tests: walking token trees.
#include "GrammarTestUtil.h"

#include <sstream>

namespace {

// Visit returns 1 at a composite, letting the walk go on into its children, and 0 at a leaf. So
// only leaves are dumped, in walk order, with a blank written before every leaf but the first.
class LeafCollector : public Beaver {
public:
  int Visit(Token* t) override {
    if (dynamic_cast<CompositeToken*>(t) != nullptr) return 1;
    if (!first) out << ' ';
    first = false;
    t->Dump(out);
    return 0;
  }
  std::ostringstream out;
  bool first = true;
};

// A match returns 0, so its subtree is not searched and a token of the same type nested inside it
// is not collected; a non-match returns 1 so the walk goes deeper.
class AllFinder : public Beaver {
public:
  explicit AllFinder(int type) : type_(type) {}
  int Visit(Token* t) override {
    if (t->GetType() != type_) return 1;
    found.push_back(t);
    return 0;
  }
  std::vector<Token*> found;

private:
  int type_;
};

class TypeFinder : public Beaver {
public:
  explicit TypeFinder(int type) : type_(type) {}
  int Visit(Token* t) override {
    // Once a match is stored, every later visit returns 0 and goes no deeper, so the first match
    // in walk order is the one kept.
    if (found != nullptr) return 0;
    if (t->GetType() == type_) {
      found = t;
      return 0;
    }
    return 1;
  }
  Token* found = nullptr;

private:
  int type_;
};

}  // namespace

std::string LeafText(Token* t) {
  if (t == nullptr) return "";
  LeafCollector collector;
  t->Accept(collector);
  return collector.out.str();
}

Token* FindType(Token* t, int type) {
  if (t == nullptr) return nullptr;
  TypeFinder finder(type);
  t->Accept(finder);
  return finder.found;
}

std::vector<Token*> FindAll(Token* t, int type) {
  if (t == nullptr) return {};
  AllFinder finder(type);
  t->Accept(finder);
  return finder.found;
}
