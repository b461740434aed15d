// Function: a method of a class, and its special kinds (constructor, destructor, message
// response, stream read/write method).
#pragma once

#include "model/classmodel/Feature.h"

// Kinds of methods.
enum FunctionKind : int32_t {
  kKindConstructor = 0,
  kKindDestructor = 1,
  kKindMethod = 3,
  kKindMessageResponse = 4,
  kKindStreamRead = 6,
  kKindStreamWrite = 7,
};

// Modifier kinds of methods and classes.
enum ModifierKind : int {
  kModifierNormal = 0,
  kModifierAbstract = 1,
  kModifierFinal = 2,
};

// The member clipboard's stream magic: methods carry their bodies only there.
constexpr uint32_t kMemberClipboardMagic = 0xC1B0A9D0;

class Function : public Feature {
public:
  static constexpr int16_t kClassId = 16;
  static constexpr int kTypeCode = 261;

  Function(CClass* owner, const char* returnType, const char* name, const char* parameters, const char* description,
           int32_t kind, bool isStatic, bool isConst, bool isInline, bool overridable, bool methodFlag, bool isAbstract,
           uint16_t access, const char* text);
  explicit Function(ObjInputStream* in) : Feature(in) {}
  ~Function() override = default;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Function"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  DialogResult EditProperties(wxWindow* parent, int mode) override;
  int GetTypeCode() const override { return kTypeCode; }
  bool IsDuplicateOf(Feature* other) override;
  void WriteDeclaration(std::ostream& out) override;

  virtual const char* GetParameters() const { return parameters_.c_str(); }
  // Overridable and abstract.
  virtual bool IsAbstract() const { return overridable_ && isAbstract_; }
  virtual bool GetMethodFlag() const { return methodFlag_; }
  virtual int32_t GetKind() const { return kind_; }
  virtual bool IsLessThan(const Function* other) const;

  // 2 when not overridable, else 1 when abstract, else 0.
  int GetModifierKind() const;
  // Changes of overridable and isAbstract are added to the member change mask.
  void SetModifierKind(int kind);
  void SetParameters(const char* parameters) { parameters_ = parameters ? parameters : ""; }
  bool IsInline() const { return isInline_; }
  void SetInline(bool isInline) { isInline_ = isInline; }
  bool IsOverridable() const { return overridable_; }
  bool GetAbstractFlag() const { return isAbstract_; }
  uint16_t GetJavaModifiers() const { return javaModifiers_; }
  void SetJavaModifiers(uint16_t modifiers) { javaModifiers_ = modifiers; }
  uint32_t GetValue() const { return value_; }
  const char* GetText() const { return text_.c_str(); }
  // The text holds the exceptions a Java method throws.
  void SetText(const char* text) { text_ = text ? text : ""; }
  // The body the method carries (from the member clipboard or program code), null when none.
  const char* GetBodyText() const { return hasBody_ ? body_.c_str() : nullptr; }
  void SetBodyText(const char* body);

  // The modifier cell of the members dialog's row picture.
  int GetModifierCell() const;
  // Attribute texts for the query service and printouts; "***" for anything else.
  std::string GetFieldText(int index);

protected:
  uint16_t javaModifiers_ = 0;
  bool isInline_ = false;
  bool overridable_ = false;
  bool isAbstract_ = false;
  bool methodFlag_ = false;
  std::string parameters_;
  std::string text_;
  uint32_t value_ = 0;
  int32_t kind_ = kKindMethod;
  std::string body_;
  bool hasBody_ = false;
};

class FConstructor : public Function {
public:
  static constexpr int16_t kClassId = 12;

  explicit FConstructor(CClass* owner);
  // The stream-initialising constructor.
  FConstructor(CClass* owner, int32_t kind);
  FConstructor(CClass* owner, const char* parameters, const char* description, bool isInline, uint16_t access,
               const char* text);
  explicit FConstructor(ObjInputStream* in) : Function(in) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "FConstructor"; }
  Pobject* Read(ObjInputStream& in) override;
  const char* GetType() const override { return ""; }
  virtual const char* GetFeatureKindName() const { return "FConstructor"; }
};

class FDestructor : public Function {
public:
  static constexpr int16_t kClassId = 14;

  explicit FDestructor(CClass* owner);
  FDestructor(CClass* owner, const char* parameters, const char* description, bool isInline, bool overridable,
              uint16_t access);
  explicit FDestructor(ObjInputStream* in) : Function(in) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "FDestructor"; }
  const char* GetType() const override { return ""; }
};

class MessageResponse : public Function {
public:
  static constexpr int16_t kClassId = 17;

  explicit MessageResponse(CClass* owner);
  explicit MessageResponse(ObjInputStream* in) : Function(in) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "MessageResponse"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  const char* GetMessageIds() const { return messageIds_.c_str(); }
  void SetMessageIds(const char* ids) { messageIds_ = ids ? ids : ""; }

private:
  std::string messageIds_ = "WM_X, CM_X, ID_X";
};

class FReadWrite : public Function {
public:
  static constexpr int16_t kClassId = 18;

  // The stream read method.
  explicit FReadWrite(CClass* owner);
  // The stream write method.
  FReadWrite(CClass* owner, int);
  explicit FReadWrite(ObjInputStream* in) : Function(in) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "FReadWrite"; }
};
