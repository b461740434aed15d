// The class model's calls up into the code writers: a member's properties dialog runs through
// its writer, and a method's signature text is the writer's prototype line. The application
// derives its own ClassModelUi from this one to add the drawing-surface calls.
#pragma once

#include "model/classmodel/ClassModelHooks.h"

class JavaClassModelUi : public ClassModelUi {
public:
  DialogResult EditMemberProperties(Feature& member, wxWindow* parent, int mode) override;
  std::string GetSignatureText(Function& method) override;
  // The parameter texts without default values, compared token by token as the source
  // tokenizer reads them (comments drop out).
  bool ParametersMatch(const std::string& a, const std::string& b) override;
  // The class's own writer for its dialog, its file and its Keep sections.
  DialogResult RunClassDialog(wxWindow* parent, CClass& cls) override;
  void RegenerateSource(CClass& cls) override;
  void EditKeepSection(CClass& cls, const std::string& section) override;
  void UpdateGeneralization(CClass& cls) override;
  bool IsNewClassPending() override;
  bool IsFileWrittenByAnotherIcon(CClass& cls) override;
  // The three code injectors: made by kind, told apart, configured through their own dialogs.
  std::unique_ptr<Pobject> MakeCodeInjector(int kind) override;
  int GetCodeInjectorKind(Pobject* injector) override;
  DialogResult ConfigureCodeInjector(SlateWindow* slate, CClass& cls, Pobject* injector) override;
};
