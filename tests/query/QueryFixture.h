// A small model for the query tests: a diagram with the classes beta, Alpha and gamma (in that
// diagram order), Alpha with two data members and a method, gamma inheriting from Alpha through
// a protected, virtual link; and a source that shows the diagram (or another one) to the topic.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/query/OODTopic.h"
#include "model/ModelFactory.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/Relationship.h"
#include "model/project/Diagram.h"
#include "model/project/ModelRepository.h"

class FakeQuerySource : public QueryModelSource {
public:
  ClassDiagram* GetDiagramOnShow() override { return diagram; }
  DiagramProject* GetOpenProject() override { return project; }
  ClassDiagram* diagram = nullptr;
  DiagramProject* project = nullptr;
};

class QueryModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    ResetClassModelState();
    diagram_ = std::make_unique<ClassDiagram>();
    diagram_->SetName("Orders");
    diagram_->SetAnalyst("Ada");
    beta_ = AddClass("beta", 0);
    alpha_ = AddClass("Alpha", 2);
    gamma_ = AddClass("gamma", 4);
    alpha_->AddDataMember(new Data(alpha_, "int", "qty", "Quantity", false, false, kAccessPrivate, "1"));
    alpha_->AddDataMember(new Data(alpha_, "String", "id", "Key", false, false, kAccessPublic, nullptr));
    alpha_->GetDataMembers()->At(1)->SetPhase(1);
    alpha_->AddMethod(new Function(alpha_, "int", "total", "int x", "Sum", kKindMethod, false, false, false, true,
                                   false, false, kAccessPublic, nullptr));
    // Access 2 is protected; the flag marks a virtual base.
    BaseClassRef* link = gamma_->AddBaseClass(alpha_, 2, true).release();
    if (link) diagram_->AddIcon(link);
    project_ = std::make_unique<ModelRepository>();
    project_->SetCopyright("(c) Tessary tests");
    source_.diagram = diagram_.get();
    source_.project = project_.get();
  }
  void TearDown() override {
    source_.diagram = nullptr;
    diagram_.reset();
    project_.reset();
    ResetClassModelState();
  }

  CClass* AddClass(const char* name, uint16_t phase) {
    auto* cls = new CClass(nullptr, name, Rect{0, 0, 300, 100});
    cls->SetPhase(phase);
    diagram_->AddIcon(cls);
    return cls;
  }
  // Takes an icon off the diagram and deletes it, as deleting it on the slate does.
  void DeleteIcon(Icon* icon) {
    diagram_->GetIcons()->Detach(icon);
    delete icon;
  }

  std::unique_ptr<ClassDiagram> diagram_;
  std::unique_ptr<ModelRepository> project_;
  FakeQuerySource source_;
  CClass* alpha_ = nullptr;
  CClass* beta_ = nullptr;
  CClass* gamma_ = nullptr;
};
