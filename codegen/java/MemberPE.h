// The member writers: the Java text of data members and methods, and the operations that add,
// find, replace and remove single methods and their bodies in a managed file without touching
// the developer's code around them. Also the member dialogs' writers and MethodSignature, which
// keeps a method's old prototype so that it can still be found after an edit.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "platform/DialogResult.h"

class CClass;
class Data;
class Feature;
class Function;
class SourceAccess;
class TokenArray;
class wxWindow;

// The declaration writer shared by data members and methods.
class FeaturePEj {
public:
  explicit FeaturePEj(Feature* feature = nullptr);
  virtual ~FeaturePEj() = default;

  virtual void WriteAccess(std::ostream& out);
  // Two line feeds, the description as a comment block (withComment), access, storage,
  // modifiers, type and name.
  virtual void WriteDeclaration(std::ostream& out, bool withComment);
  virtual void WriteName(std::ostream& out);
  virtual void WriteModifiers(std::ostream& out);
  virtual void WriteStorage(std::ostream& out);
  virtual void WriteType(std::ostream& out);
  // The member's type text as kept in the model (its annotations apart).
  virtual std::string GetTypeText() const;

  void SetFeature(Feature* feature);

protected:
  Feature* feature_;
  CClass* owner_;
};

class DataPE {
public:
  explicit DataPE(Data* data = nullptr) : data_(data) {}
  virtual ~DataPE() = default;
  // Each regenerates the owning class's file.
  virtual void Added() = 0;
  virtual void Removed() = 0;
  // The data-member dialog; on Ok the member holds the entered values.
  virtual DialogResult RunDialog(wxWindow* parent, Data& data, int mode = 0);
  virtual void Modified() = 0;
  virtual void SetData(Data* data) { data_ = data; }

  static DataPE* GetInstance(Data* data);

protected:
  Data* data_;
};

class DataPEj : public DataPE, public FeaturePEj {
public:
  void Added() override;
  void Removed() override;
  void Modified() override;
  void SetData(Data* data) override;
  // Two line feeds, the declaration with its comment, the initial value and ";".
  virtual void WriteMember(std::ostream& out);
  virtual void WriteInitialValue(std::ostream& out);

  // The shared instance, retargeted to data.
  static DataPEj* GetInstance(Data* data);
  static void ReleaseInstance();

private:
  void Regenerate();
};

class MethodSignature;

class MethodPE {
public:
  explicit MethodPE(Function* method = nullptr) : method_(method) {}
  virtual ~MethodPE() = default;

  // Writes the method right after the Methods marker. Answers false.
  virtual bool Added() = 0;
  // Removes the prototype, its comment and the body. Answers false.
  virtual bool Removed() = 0;
  // The method dialog; on Ok the method holds the entered values.
  virtual DialogResult RunDialog(wxWindow* parent, Function& method, int mode = 0);
  // The prototype's tokens (the caller deletes them).
  virtual std::unique_ptr<TokenArray> TokenizePrototype(bool generate);
  // The first line of the prototype.
  virtual std::string GetPrototypeText(bool withComment);
  // Opens the body in an editor (or puts newBody in place) and writes it back when saved.
  virtual void EditBody(wxWindow* parent, const char* newBody);
  // In an open access: finds the prototype (after the section's marker when one is named),
  // takes it and the body out of the new text and answers the body (from after the prototype
  // through the closing brace); false when not found.
  virtual bool ExtractBody(SourceAccess& in, const char* section, std::string& body);
  // The body as it is in the file (the file is not changed); false when there is none.
  virtual bool GetBody(std::string& body);
  virtual int GetAccessMode() { return 2; }
  virtual void SetFunction(Function* method) { method_ = method; }
  // Replaces the prototype that old describes by the current one; the body stays.
  virtual bool UpdateSignature(const MethodSignature& old) = 0;
  // Copies tokens to the output through the brace that closes the first "{".
  virtual bool ReadBody(SourceAccess& in);

  static std::unique_ptr<MethodPE> Create(Function* method);
  static MethodPE* GetInstance(Function* method);

protected:
  Function* method_;
};

class MethodPEj : public MethodPE, public FeaturePEj {
public:
  explicit MethodPEj(Function* method = nullptr);

  bool Added() override;
  bool Removed() override;
  bool UpdateSignature(const MethodSignature& old) override;
  void SetFunction(Function* method) override;

  virtual void WriteMethod(std::ostream& out, bool withBody);
  virtual void WritePrototype(std::ostream& out, bool withComment);
  // Rewrites the prototype and drops the body (the method becomes abstract); false on failure.
  virtual bool UpdatePrototype();
  virtual void WriteParameters(std::ostream& out);
  virtual void WriteEmptyBody(std::ostream& out);
  // The return statement (indented, with its line end) that a new empty body needs; empty for none.
  std::string DefaultReturnLine() const;
  // The body WriteEmptyBody writes, from its brace on.
  std::string EmptyBodyText() const;
  virtual void WriteBody(std::ostream& out, bool withBody);

  // A private writer the caller owns.
  static std::unique_ptr<MethodPEj> Create(Function* method);
  // The shared instance, retargeted to method.
  static MethodPEj* GetInstance(Function* method);
  static void ReleaseInstance();

  void WriteStorage(std::ostream& out) override;
  void WriteModifiers(std::ostream& out) override;
  void WriteType(std::ostream& out) override;
  std::string GetTypeText() const override;
  // Abstract and native methods end with ";".
  bool HasNoBody() const;
  // Whether the file holds no body of the method a developer wrote: none, an empty one, or the
  // one the writer gives it. Such a body may go without a word when the method loses it.
  bool HoldsWrittenBodyOnly();
  void WriteName(std::ostream& out) override;

private:
  bool IsStaticInitializer() const;
  bool IsManaged() const;
  // With the input just behind the old prototype: copies the method's body to out, or writes the
  // body of the method's new type in place of the one written for its old type.
  void RenewWrittenBody(SourceAccess& in, std::ostream& out, const MethodSignature& old);
};

// Regenerates the derived class's file when its base classes change.
class GeneralizationPE {
public:
  explicit GeneralizationPE(CClass* derived) : derived_(derived) {}
  virtual ~GeneralizationPE() = default;
  virtual void Added(int);
  virtual void Removed(int);
  virtual void Update(int);
  static std::unique_ptr<GeneralizationPE> Create(CClass* derived);

protected:
  CClass* derived_;
};

class GeneralizationPEj : public GeneralizationPE {
public:
  using GeneralizationPE::GeneralizationPE;
};

// A method's prototype as it is now, to find it in the file after the method has changed.
class MethodSignature {
public:
  explicit MethodSignature(Function& method);
  ~MethodSignature();
  MethodSignature(const MethodSignature&) = delete;
  MethodSignature& operator=(const MethodSignature&) = delete;

  TokenArray* GetTokens() const { return tokens_.get(); }
  uint32_t GetAccess() const { return access_; }
  // The return type as it was, and the body the writer gave a method of that type.
  const std::string& GetType() const { return type_; }
  const std::string& GetWrittenBody() const { return writtenBody_; }

private:
  uint32_t access_;
  std::unique_ptr<TokenArray> tokens_;
  uint32_t static_;
  std::string type_;
  std::string writtenBody_;
};

// The parameter names of a method joined by ", " (for a delegated call).
std::string MakeArgumentList(Function& method);
std::string MakeArgumentList(const std::string& parameters);
// Copies the parameter text without default values and double-quoted texts.
void WriteParametersWithoutDefaults(std::ostream& out, const char* parameters);

// Why a method whose body holds its developer's code is not made native.
constexpr const char* kNativeLosesBody =
    "A native method has no body, and this method's body holds code: move the code elsewhere and empty the body "
    "first, or leave the method not native";

// Member change mask bits the member dialogs record (with the model's overridable and abstract).
constexpr int kChangedName = 1;
constexpr int kChangedType = 2;
constexpr int kChangedDescription = 4;
constexpr int kChangedParameters = 8;
constexpr int kChangedAccess = 16;
constexpr int kChangedStatic = 32;
constexpr int kChangedPersistent = 1024;
constexpr int kChangedFinal = 2048;
constexpr int kChangedInitialValue = 4096;
constexpr int kChangedShownInIcon = 32768;
constexpr int kChangedExceptions = 65536;
