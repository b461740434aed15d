// Code injectors: pattern wizards attached to a class. While the class writer writes each section
// of the class's managed file (by kind: 0 Keep, 1 heading, 2 class declaration, 3 fields,
// 4 methods), every injector of the class may add generated code to it under a banner that
// tells the developer not to edit it; the code is regenerated with the section.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/DialogResult.h"
#include "zeps/Pobject.h"

class CClass;
class Function;
class wxWindow;

class ICodeInjector {
public:
  virtual ~ICodeInjector() = default;
  // Writes the banner and the injector's code for a section; false (nothing written) when the
  // injector has no code for it.
  virtual bool Inject(CClass* cls, int sectionKind, std::ostream& out) = 0;
  virtual std::string GetName() = 0;
  virtual std::string GetDescription() = 0;
  virtual int GetHelpContext() = 0;
  // The settings dialog; on Ok the settings were changed.
  virtual DialogResult Configure(wxWindow* parent) = 0;
};

class CodeInjector : public ICodeInjector, public Pobject {
public:
  static constexpr int16_t kClassId = 14108;

  bool Inject(CClass* cls, int sectionKind, std::ostream& out) override;
  ~CodeInjector() override = default;
  virtual bool IsSame(const void* other) const { return other == this; }
  // The code of a section without the banner; false when none was written.
  virtual bool GenerateCode(CClass* cls, int sectionKind, std::ostream& out) = 0;

  void Write(ObjOutputStream&) override {}
  Pobject* Read(ObjInputStream&) override { return this; }
};

class ProxyCodeInjector : public CodeInjector {
public:
  static constexpr int16_t kClassId = 14103;

  bool GenerateCode(CClass* cls, int sectionKind, std::ostream& out) override;
  virtual bool GenerateHeadingCode(CClass* cls, int sectionKind, std::ostream& out);
  // The first line of the method's prototype, without its comment (a throws clause on the next
  // line would otherwise be repeated).
  virtual void WritePrototype(Function* method, std::ostream& out);
  // The delegating body: prologue, pre-call code, the call on "impl", post-call code, the return
  // and the epilogue.
  virtual void WriteBody(Function* method, std::ostream& out);
  // The class at the class's first base link (null without base links).
  virtual CClass* GetImplementedClass(CClass* cls);
  virtual std::string GetPrologueCode() = 0;
  virtual std::string GetPreCallCode() = 0;
  virtual std::string GetPostCallCode() = 0;
  virtual std::string GetEpilogueCode() = 0;
  virtual uint16_t GetOption() const { return option_; }
  virtual void SetOption(uint16_t option) { option_ = option; }

  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

private:
  uint16_t option_ = 0;  // stored and read back; nothing else consults it
};

class CustomProxyCodeInjector : public ProxyCodeInjector {
public:
  static constexpr int16_t kClassId = 14104;

  CustomProxyCodeInjector() = default;
  explicit CustomProxyCodeInjector(ObjInputStream*) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "CustomProxyCodeInjector"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  std::string GetName() override { return "Customizable proxy"; }
  std::string GetDescription() override;
  int GetHelpContext() override { return 45; }
  DialogResult Configure(wxWindow* parent) override;

  std::string GetPrologueCode() override { return prologue_; }
  std::string GetPreCallCode() override { return preCall_; }
  std::string GetPostCallCode() override { return postCall_; }
  std::string GetEpilogueCode() override { return epilogue_; }
  virtual void SetPrologueCode(const std::string& code) { prologue_ = code; }
  virtual void SetPreCallCode(const std::string& code) { preCall_ = code; }
  virtual void SetEpilogueCode(const std::string& code) { epilogue_ = code; }
  virtual void SetPostCallCode(const std::string& code) { postCall_ = code; }

private:
  std::string prologue_;
  std::string epilogue_;
  std::string preCall_;
  std::string postCall_;
};

class TxnManagerProxyCodeInjector : public ProxyCodeInjector {
public:
  static constexpr int16_t kClassId = 14105;

  TxnManagerProxyCodeInjector() = default;
  explicit TxnManagerProxyCodeInjector(ObjInputStream*) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "TxnManagerProxyCodeInjector"; }

  std::string GetName() override { return "Transaction Manager Proxy"; }
  std::string GetDescription() override;
  int GetHelpContext() override { return 44; }
  DialogResult Configure(wxWindow* parent) override;

  std::string GetPrologueCode() override;
  std::string GetPreCallCode() override;
  std::string GetPostCallCode() override;
  std::string GetEpilogueCode() override;
};

class LoggerCodeInjector : public CodeInjector {
public:
  static constexpr int16_t kClassId = 14111;

  LoggerCodeInjector() = default;
  explicit LoggerCodeInjector(ObjInputStream*) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "LoggerCodeInjector"; }

  bool GenerateCode(CClass* cls, int sectionKind, std::ostream& out) override;
  std::string GetName() override { return "Log4J Logging Support"; }
  std::string GetDescription() override;
  int GetHelpContext() override { return 49; }
  // Nothing to configure: says so and answers false.
  DialogResult Configure(wxWindow* parent) override;
};

// What the custom proxy dialog loads into its four edits and stores back on OK.
struct CustomProxyTransfer {
  std::string prologue;  // 105 "Pre call code outer"
  std::string preCall;   // 106 "Pre call code inner"
  std::string postCall;  // 107 "Post call code inner"
  std::string epilogue;  // 108 "Post call code outer"

  static CustomProxyTransfer From(ProxyCodeInjector& injector);
  // Every text is stored, changed or not.
  void StoreTo(CustomProxyCodeInjector& injector) const;
};

// The injectors' settings dialogs as the code-engineering library sees them: the application
// installs the real dialogs (CodegenServices), tests install fakes.
class CodeInjectorDialogs {
public:
  virtual ~CodeInjectorDialogs() = default;
  // Runs the custom proxy dialog on the record; only on Ok is the record changed.
  virtual DialogResult RunCustomProxy(wxWindow* parent, ICodeInjector& injector, CustomProxyTransfer& transfer) = 0;
  // Runs the transaction-manager proxy dialog (nothing to edit).
  virtual DialogResult RunTxnManagerProxy(wxWindow* parent, ICodeInjector& injector) = 0;
};

// Registers the three injectors with the persistent-class registry.
void RegisterCodeInjectorClasses();
