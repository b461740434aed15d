// Code injectors: their banner and code per section kind, the proxies' delegating bodies, the
// records, configuration through the dialogs' records, regeneration and javac on the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "codegen/CodegenFactory.h"
#include "codegen/java/CodeInjector.h"
#include "codegen/java/JavaClassModelUi.h"
#include "codegen/java/JavaTestSupport.h"
#include "model/ModelFactory.h"
#include "model/classmodel/Function.h"
#include "tests/model/classmodel/ClassModelTestUtil.h"

namespace {

const char* const kBanner =
    "\n\n// [Added by Code Injection Wizard: %s]\n"
    "// Do not edit code injected by the wizard directly in the source file as\n"
    "// as it will be overwritten during subsequent updates. ";

std::string Banner(const std::string& name) {
  std::string text = kBanner;
  return text.replace(text.find("%s"), 2, name);
}

std::string Injected(ICodeInjector& injector, CClass* cls, int kind, bool* written = nullptr) {
  std::ostringstream out;
  bool wrote = injector.Inject(cls, kind, out);
  if (written) *written = wrote;
  return out.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class InjectorTest : public JavaWriterTest {
protected:
  // An interface with "int count(String s)" and "void clear()", and a class implementing it.
  CClass* MakeCounter() {
    CClass* counter = MakeClass("Counter");
    counter->SetFlags(kClassFlagInterface);
    AddMethod(counter, "int", "count", "String s", true);
    AddMethod(counter, "void", "clear", "", true);
    return counter;
  }
  CClass* MakeService(const std::string& name, CClass* implemented) {
    CClass* service = MakeClass(name);
    if (implemented) project.bases[service] = {implemented};
    return service;
  }
};

TEST_F(InjectorTest, LoggerWritesItsImportAndFieldUnderTheBanner) {
  CClass* cls = MakeClass("Shop");
  LoggerCodeInjector logger;
  bool written = false;
  EXPECT_EQ(Injected(logger, cls, 1, &written), Banner("Log4J Logging Support") + "\nimport org.apache.log4j.Logger;");
  EXPECT_TRUE(written);
  EXPECT_EQ(Injected(logger, cls, 3),
            Banner("Log4J Logging Support") + "\nprivate static Logger logger = Logger.getLogger(Shop.class);");
  for (int kind : {0, 2, 4}) {
    EXPECT_EQ(Injected(logger, cls, kind, &written), "") << kind;
    EXPECT_FALSE(written);
  }
  // An interface's field is public and static without a word, and may not be private.
  CClass* port = MakeClass("Port");
  ASSERT_TRUE(port->ConvertToInterface());
  EXPECT_EQ(Injected(logger, port, 3),
            Banner("Log4J Logging Support") + "\nLogger logger = Logger.getLogger(Port.class);");

  // In the file: after the imports of the heading, and in the Fields section.
  cls->SetCodeInjector(std::make_unique<LoggerCodeInjector>());
  ASSERT_EQ(Generate(cls, true), 0);
  std::string text = FileText(cls);
  EXPECT_NE(
      text.find(Crlf("import java.lang.*;" + Banner("Log4J Logging Support") + "\nimport org.apache.log4j.Logger;")),
      std::string::npos)
      << text;
  EXPECT_NE(text.find(Crlf(Banner("Log4J Logging Support") +
                           "\nprivate static Logger logger = Logger.getLogger(Shop.class);")),
            std::string::npos)
      << text;
}

TEST_F(InjectorTest, TransactionProxyWrapsEachAbstractMethod) {
  CClass* counter = MakeCounter();
  CClass* service = MakeService("CounterService", counter);
  TxnManagerProxyCodeInjector proxy;
  const std::string prologue =
      "    RuntimeException optimisticEx = null;\n    PersistenceProvider pp = getPersistenceProvider();\n"
      "    int retries = 5;\n    while ( retries-- > 0 )\n    {\n        try\n        {";
  const std::string epilogue =
      "        }\n        catch (RuntimeException oe)\n        {\n"
      "            // Let the persitence provider process the exception. It may just return if it's\n"
      "            // an optimistic verification exception or it might rethrow if a different transaction.\n"
      "            optimisticEx = pp.processException(oe);\n        }\n    }\n"
      "    // Retries exhausted - exit by passing on the optimistic exception to the caller\n    throw optimisticEx;";
  const std::string expected = Banner("Transaction Manager Proxy") + "\n\npublic int count(String s)\n{\n" + prologue +
                               "\n            int retVal;\n            pp.beginTx();"
                               "\n            retVal = impl.count(s);\n            pp.commitTx();"
                               "\n\n            return retVal;\n" +
                               epilogue + "\n}" + "\n\npublic void clear()\n{\n" + prologue +
                               "\n            pp.beginTx();\n            impl.clear();\n            pp.commitTx();"
                               "\n\n            return;\n" +
                               epilogue + "\n}";
  bool written = false;
  EXPECT_EQ(Injected(proxy, service, 3, &written), expected);
  EXPECT_TRUE(written);
  // The interface's methods stay abstract in the model.
  for (Function* method : *counter->GetMethods()) EXPECT_EQ(method->GetModifierKind(), kModifierAbstract);
  // The heading and the other sections get nothing.
  for (int kind : {0, 1, 2, 4}) EXPECT_EQ(Injected(proxy, service, kind), "") << kind;
  // A base without abstract methods: nothing to delegate, no banner.
  CClass* plain = MakeClass("Plain");
  EXPECT_EQ(Injected(proxy, MakeService("PlainService", plain), 3, &written), "");
  EXPECT_FALSE(written);
}

TEST_F(InjectorTest, CustomProxyPlacesTheFourTextsAroundTheCall) {
  CClass* counter = MakeCounter();
  CClass* service = MakeService("CounterService", counter);
  CustomProxyCodeInjector proxy;
  proxy.SetPrologueCode("// outer before");
  proxy.SetPreCallCode("// inner before");
  proxy.SetPostCallCode("// inner after");
  proxy.SetEpilogueCode("// outer after");
  EXPECT_EQ(Injected(proxy, service, 3),
            Banner("Customizable proxy") +
                "\n\npublic int count(String s)\n{\n// outer before\n            int retVal;\n// inner before"
                "\n            retVal = impl.count(s);\n// inner after\n\n            return retVal;\n// outer after\n}"
                "\n\npublic void clear()\n{\n// outer before\n// inner before\n            impl.clear();"
                "\n// inner after\n\n            return;\n// outer after\n}");
}

TEST_F(InjectorTest, ProxyWithoutBaseClassWritesTheWarningLines) {
  CClass* lone = MakeClass("Lone");
  const std::string lines =
      "\n// !! Proxy requires an interface to implement !!"
      "\n// !! The class 'Lone' has a proxy code injector but does not extend or "
      "\n// !! implement another class or interace from which to obtain a list of abstract methods to be "
      "\n// !! overridden by the injected proxy code."
      "\n// !! Please create an 'extends' or 'implements' relationship for this class and try again.";
  TxnManagerProxyCodeInjector txn;
  CustomProxyCodeInjector custom;
  for (ProxyCodeInjector* proxy : std::initializer_list<ProxyCodeInjector*>{&txn, &custom}) {
    for (int kind : {1, 3}) EXPECT_EQ(Injected(*proxy, lone, kind), Banner(proxy->GetName()) + lines) << kind;
    EXPECT_EQ(Injected(*proxy, lone, 2), "");
  }
}

// Delegating calls pass generic and varargs parameters by name only.
TEST_F(InjectorTest, DelegatingCallsNameGenericAndVarargsParameters) {
  struct Row {
    const char* parameters;
    const char* call;
  };
  const Row rows[] = {
      {"java.util.Map<String, java.util.List<Integer>> m, int n", "impl.sum(m, n);"},
      {"java.util.Map<String, java.util.Map<String, java.util.List<Integer>>> m, String s", "impl.sum(m, s);"},
      {"String... names", "impl.sum(names);"},
      {"final int[] a, java.util.List<? extends Number>... lists", "impl.sum(a, lists);"},
      {"", "impl.sum();"},
  };
  for (const Row& row : rows) {
    CClass* base = MakeClass("Base");
    base->SetFlags(kClassFlagInterface);
    AddMethod(base, "void", "sum", row.parameters, true);
    CustomProxyCodeInjector proxy;
    std::string text = Injected(proxy, MakeService("Svc", base), 3);
    EXPECT_NE(text.find(std::string("\n            ") + row.call), std::string::npos) << row.parameters << "\n" << text;
  }
}

TEST_F(InjectorTest, InjectedCodeIsReplacedOnRegeneration) {
  CClass* counter = MakeCounter();
  CClass* service = MakeService("CounterService", counter);
  service->SetCodeInjector(std::make_unique<LoggerCodeInjector>());
  ASSERT_EQ(Generate(service, true), 0);
  ASSERT_EQ(Generate(service, false), 0);
  ASSERT_EQ(Generate(service, false), 0);
  std::string text = FileText(service);
  EXPECT_EQ(Count(text, "// [Added by Code Injection Wizard: Log4J Logging Support]"), 2) << text;
  EXPECT_EQ(Count(text, "import org.apache.log4j.Logger;"), 1);

  // Another injector in its place: the logger's code goes, the proxy's comes once.
  service->SetCodeInjector(std::make_unique<TxnManagerProxyCodeInjector>());
  ASSERT_EQ(Generate(service, false), 0);
  ASSERT_EQ(Generate(service, false), 0);
  text = FileText(service);
  EXPECT_EQ(Count(text, "Log4J"), 0) << text;
  EXPECT_EQ(Count(text, "// [Added by Code Injection Wizard: Transaction Manager Proxy]"), 1) << text;
  EXPECT_EQ(Count(text, "retVal = impl.count(s);"), 1);

  // Removed: nothing of it stays.
  service->SetCodeInjector(nullptr);
  ASSERT_EQ(Generate(service, false), 0);
  EXPECT_EQ(Count(FileText(service), "Code Injection Wizard"), 0);
}

TEST_F(InjectorTest, RecordsRoundTripWithTheClass) {
  RegisterModelClasses();
  RegisterCodegenClasses();
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    auto custom = std::make_unique<CustomProxyCodeInjector>();
    custom->SetOption(0x1234);
    custom->SetPrologueCode("pro\nlogue");
    custom->SetEpilogueCode("epi");
    custom->SetPreCallCode("pre");
    custom->SetPostCallCode("post");
    std::string bytes = WriteRoots({custom.get()}, text);
    auto back = ReadRoot<CustomProxyCodeInjector>(bytes, text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetOption(), 0x1234);
    EXPECT_EQ(back->GetPrologueCode(), "pro\nlogue");
    EXPECT_EQ(back->GetEpilogueCode(), "epi");
    EXPECT_EQ(back->GetPreCallCode(), "pre");
    EXPECT_EQ(back->GetPostCallCode(), "post");
    EXPECT_EQ(WriteRoots({back.get()}, text), bytes);

    // Held by a class: the list is saved and read with it, one of each kind.
    JavaClassModelUi classUi;
    for (int kind : {kInjectorTxnManagerProxy, kInjectorCustomProxy, kInjectorLogger}) {
      CClass cls(nullptr, "Holder", Rect{0, 0, 100, 100});
      std::unique_ptr<Pobject> made = classUi.MakeCodeInjector(kind);
      ASSERT_NE(made, nullptr);
      cls.SetCodeInjector(std::move(made));
      std::string classBytes = WriteRoots({&cls}, text);
      auto readClass = ReadRoot<CClass>(classBytes, text);
      ASSERT_TRUE(readClass);
      ASSERT_EQ(readClass->GetCodeInjectors()->size(), 1u);
      EXPECT_EQ(classUi.GetCodeInjectorKind(readClass->GetCodeInjector(0)), kind);
      EXPECT_EQ(WriteRoots({readClass.get()}, text), classBytes);
    }
  }
  EXPECT_EQ(JavaClassModelUi().MakeCodeInjector(kInjectorNone), nullptr);
}

// Counts the setter calls, to show that OK stores every text.
class CountingProxy : public CustomProxyCodeInjector {
public:
  void SetPrologueCode(const std::string& c) override { ++stores, CustomProxyCodeInjector::SetPrologueCode(c); }
  void SetPreCallCode(const std::string& c) override { ++stores, CustomProxyCodeInjector::SetPreCallCode(c); }
  void SetPostCallCode(const std::string& c) override { ++stores, CustomProxyCodeInjector::SetPostCallCode(c); }
  void SetEpilogueCode(const std::string& c) override { ++stores, CustomProxyCodeInjector::SetEpilogueCode(c); }
  int stores = 0;
};

class FakeDialogs : public CodeInjectorDialogs {
public:
  DialogResult RunCustomProxy(wxWindow*, ICodeInjector& injector, CustomProxyTransfer& t) override {
    caption = injector.GetName();
    shown = t;
    t.preCall = "changed";
    return ok ? DialogResult::Ok : DialogResult::Cancel;
  }
  DialogResult RunTxnManagerProxy(wxWindow*, ICodeInjector& injector) override {
    caption = injector.GetName();
    return ok ? DialogResult::Ok : DialogResult::Cancel;
  }
  bool ok = true;
  std::string caption;
  CustomProxyTransfer shown;
};

TEST_F(InjectorTest, ConfigureStoresEveryTextOnOkAndNoneOnCancel) {
  FakeDialogs dialogs;
  seams->injectorDialogs = &dialogs;
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    dialogs.ok = ok;
    CountingProxy proxy;
    proxy.CustomProxyCodeInjector::SetPrologueCode("a");
    proxy.CustomProxyCodeInjector::SetPreCallCode("b");
    proxy.CustomProxyCodeInjector::SetPostCallCode("c");
    proxy.CustomProxyCodeInjector::SetEpilogueCode("d");
    EXPECT_EQ(Confirmed(proxy.Configure(nullptr)), ok);
    EXPECT_EQ(dialogs.caption, "Customizable proxy");
    EXPECT_EQ(dialogs.shown.prologue, "a");
    EXPECT_EQ(dialogs.shown.preCall, "b");
    EXPECT_EQ(dialogs.shown.postCall, "c");
    EXPECT_EQ(dialogs.shown.epilogue, "d");
    EXPECT_EQ(proxy.stores, ok ? 4 : 0);
    EXPECT_EQ(proxy.GetPreCallCode(), ok ? "changed" : "b");
    EXPECT_EQ(proxy.GetPrologueCode(), "a");

    TxnManagerProxyCodeInjector txn;
    EXPECT_EQ(Confirmed(txn.Configure(nullptr)), ok);
    EXPECT_EQ(dialogs.caption, "Transaction Manager Proxy");
    EXPECT_EQ(txn.GetHelpContext(), 44);
  }
  // Through the class model's hook.
  JavaClassModelUi classUi;
  CClass cls(nullptr, "Holder", Rect{0, 0, 100, 100});
  TxnManagerProxyCodeInjector txn;
  dialogs.ok = true;
  EXPECT_EQ(classUi.ConfigureCodeInjector(nullptr, cls, &txn), DialogResult::Ok);
  dialogs.ok = false;
  EXPECT_EQ(classUi.ConfigureCodeInjector(nullptr, cls, &txn), DialogResult::Cancel);

  // The logger has nothing to configure and says so.
  LoggerCodeInjector logger;
  EXPECT_EQ(logger.Configure(nullptr), DialogResult::Cancel);
  ASSERT_GT(boxes.Count(), 0u);
  EXPECT_EQ(boxes.Last().text, "Log4J logging support has no configurable properties.");
  EXPECT_EQ(boxes.Last().caption, "Nothing to configure");

  // Without dialogs nothing can be edited.
  seams->injectorDialogs = nullptr;
  CustomProxyCodeInjector custom;
  EXPECT_EQ(custom.Configure(nullptr), DialogResult::Cancel);
}

// A class with each injector regenerates to Java that javac accepts, with small stubs of the
// classes the injected code names.
TEST_F(InjectorTest, ClassesWithEachInjectorCompile) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  CClass* counter = MakeCounter();
  AddMethod(counter, "long", "total", "java.util.Map<String, java.util.List<Integer>> m, String... rest", true);
  ASSERT_EQ(Generate(counter, true), 0);

  CClass* logged = MakeClass("Logged");
  logged->SetCodeInjector(std::make_unique<LoggerCodeInjector>());
  CClass* custom = MakeService("CustomService", counter);
  auto customProxy = std::make_unique<CustomProxyCodeInjector>();
  customProxy->SetPreCallCode("            System.out.println(\"before\");");
  customProxy->SetPostCallCode("            System.out.println(\"after\");");
  custom->SetCodeInjector(std::move(customProxy));
  CClass* txn = MakeService("TxnService", counter);
  txn->SetCodeInjector(std::make_unique<TxnManagerProxyCodeInjector>());
  // The framework's base class hands out the provider; its stub is written below.
  project.bases[txn].push_back(MakeClass("ServiceComponent"));
  CClass* blank = MakeService("BlankService", counter);
  blank->SetCodeInjector(std::make_unique<CustomProxyCodeInjector>());
  for (CClass* cls : {logged, custom, txn, blank}) {
    if (cls != logged) AddData(cls, "Counter", "impl");
    ASSERT_EQ(Generate(cls, true), 0);
    ASSERT_EQ(Generate(cls, false), 0);  // and once more from the file
  }
  std::string txnText = FileText(txn);

  namespace fs = std::filesystem;
  fs::create_directories(project.dir + "/org/apache/log4j");
  WriteBytes(project.dir + "/org/apache/log4j/Logger.java",
             "package org.apache.log4j;\npublic class Logger {\n"
             "  public static Logger getLogger(Class<?> c) { return new Logger(); }\n}\n");
  WriteBytes(project.dir + "/PersistenceProvider.java",
             "public class PersistenceProvider {\n  public void beginTx() {}\n  public void commitTx() {}\n"
             "  public RuntimeException processException(RuntimeException e) { return e; }\n}\n");
  WriteBytes(project.dir + "/ServiceComponent.java",
             "public class ServiceComponent {\n"
             "  public PersistenceProvider getPersistenceProvider() { return new PersistenceProvider(); }\n}\n");
  std::string files;
  for (const char* name : {"Counter", "Logged", "CustomService", "TxnService", "BlankService", "PersistenceProvider",
                           "ServiceComponent", "org/apache/log4j/Logger"})
    files += " '" + project.dir + "/" + name + ".java'";
  std::string command =
      "javac -nowarn -d '" + project.dir + "/classes'" + files + " > '" + project.dir + "/javac.log' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(project.dir + "/javac.log") << "\n"
                                             << txnText << "\n"
                                             << FileText(custom);
}

}  // namespace
