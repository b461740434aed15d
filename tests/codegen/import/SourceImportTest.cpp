// End-to-end tests of the source import: specification lines, classes, members, base classes,
// managed files, Keep sections and the log.
#include <gtest/gtest.h>

#include "ImportTestUtil.h"
#include "codegen/import/SourceImport.h"
#include "model/classmodel/CClass.h"

namespace {

const char* const kShape =
    "package shapes;\n"
    "\n"
    "import java.io.*;\n"
    "\n"
    "// Kept before the class.\n"
    "\n"
    "/** A shape on the board. */\n"
    "public class Shape extends java.util.Vector implements Cloneable, Serializable {\n"
    "  /** The count. */\n"
    "  private static int count = 0;\n"
    "  int a = 1, b;\n"
    "  protected transient String name = f(x, y);\n"
    "  public static final long ID = 42L;\n"
    "\n"
    "  static {\n"
    "    count = 1;\n"
    "  }\n"
    "\n"
    "  /** Makes one. */\n"
    "  public Shape(int x, String s) throws java.io.IOException {\n"
    "    super();\n"
    "  }\n"
    "\n"
    "  // Area of it.\n"
    "  public synchronized double area(int[] scale) {\n"
    "    if (a > 0) { return a * 2.0; }\n"
    "    return 0;\n"
    "  }\n"
    "\n"
    "  protected abstract void draw();\n"
    "\n"
    "  private class Inner { int z; }\n"
    "}\n"
    "\n"
    "class Helper {\n"
    "  void help() {}\n"
    "}\n";

}  // namespace

TEST_F(ImportTest, Explore) {
  WriteFile("src/Shape.java", kShape);
  boxes_->Script(MbAnswer::Yes);
  RunSpec("Shape src shapes UPA\n");
  for (auto& f : ListFiles()) printf("FILE %s\n", f.c_str());
  printf("---- Shape.java\n%s\n---- log\n%s\n", ReadFile("shapes/Shape.java").c_str(), ReadFile("import.log").c_str());
  for (auto& w : Warnings()) printf("WARN %s\n", w.c_str());
  for (Icon* i : *diagram_->GetIcons()) if (auto* c = dynamic_cast<CClass*>(i)) {
    printf("CLASS %s lib=%d iface=%d file=%s pkg=%s desc=[%s]\n", c->GetNameText().c_str(), c->IsLibraryClass(), c->IsInterface(), c->GetFileName().c_str(), c->GetPackage().c_str(), c->GetDescription().c_str());
    for (Data* d : *c->GetDataMembers()) printf("  DATA %s|%s|%s|s%d c%d a%d p%d [%s]\n", d->GetType(), d->GetName(), d->GetInitialValue(), d->IsStatic(), d->IsConst(), d->GetAccess(), d->GetPersistentFlag(), d->GetDescription());
    for (Function* f : *c->GetMethods()) printf("  FUNC %s|%s|%s|%s|k%d s%d a%d abs%d ov%d jm%d [%s]\n", f->GetType(), f->GetName(), f->GetParameters(), f->GetText(), f->GetKind(), f->IsStatic(), f->GetAccess(), f->IsAbstract(), f->IsOverridable(), f->GetJavaModifiers(), f->GetDescription());
  }
}
