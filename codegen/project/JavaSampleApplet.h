// JavaSampleApplet: the sample of a new applet project: the library class "Applet" and the main
// class that extends it, with its managed Java source and its "paint" method, on the slate.
#pragma once

#include "model/controller/ControllerApplication.h"

class JavaSampleApplet : public SampleAppletMaker {
public:
  static constexpr const char* kBaseClassName = "Applet";
  static constexpr const char* kBasePackage = "java.applet";
  static constexpr const char* kPaintBody =
      "{\n\tFont f = new Font(\"TimesRoman\", Font.BOLD, 36);\n"
      "\tg.setFont(f);\n"
      "\tg.setColor(Color.blue);\n"
      "\tg.drawString(\"Tessary\", 40, 40);\n}";
  static constexpr const char* kImports = "import java.awt.*;\nimport java.applet.*;\n";

  // The class lies in the project's default package (the project directory when it has none).
  // An existing source file of that class is replaced only when the user agrees, and is then
  // kept under the name of the file followed by ".bak" (".bak1", ... when that is taken).
  bool MakeSampleApplet(ModelRepository& project, const std::string& className,
                        ControllerApplication& application) override;
};
