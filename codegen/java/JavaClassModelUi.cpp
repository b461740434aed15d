// The class model's calls into the member writers.
#include "codegen/java/JavaClassModelUi.h"

#include "codegen/java/MemberPE.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"

int JavaClassModelUi::EditMemberProperties(Feature& member, wxWindow* parent, int mode) {
  if (auto* data = dynamic_cast<Data*>(&member)) return DataPE::GetInstance(data)->RunDialog(parent, *data, mode);
  if (auto* method = dynamic_cast<Function*>(&member))
    return MethodPE::GetInstance(method)->RunDialog(parent, *method, mode);
  return 0;
}

std::string JavaClassModelUi::GetSignatureText(Function& method) {
  return MethodPE::GetInstance(&method)->GetPrototypeText(false);
}
