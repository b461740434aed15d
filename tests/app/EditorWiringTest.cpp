// The program's editors behind the libraries' seams: an annotation's "Edit Text" opens the inbuilt
// editor on the main frame, which stays disabled until the editor reports.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/stc/stc.h>

#include "AppHarness.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/editor/EditorServices.h"
#include "app/editor/InBuiltEditor.h"
#include "app/slate/TSlate.h"
#include "codegen/java/JavaWriterServices.h"
#include "model/elements/TextBase.h"

TEST(EditorWiringTest, AnAnnotationIsEditedInTheInbuiltEditorOnTheMainFrame) {
  std::string dir = MakeTestDirectory("editors");
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    // The services installed at startup must be the editor-backed ones, not other implementations
    // of the seams.
    SCENARIO_CHECK(f, dynamic_cast<EditorWriterUi*>(&GetJavaWriterUi()) != nullptr);
    SCENARIO_CHECK(f, dynamic_cast<AnnotationEditor*>(GetTextEditorService()) != nullptr);
    Annotation note(frame->GetSlate(), nullptr, "Draft");
    bool frameWasEnabled = true;
    // The hook stands in for the user once the editor is open: it records the frame's state,
    // checks what the editor shows, replaces the text and saves.
    InBuiltEditor::SetOpenHook([&](InBuiltEditor& editor) {
      // Qualified with wxWindow:: to reach the window's own enabled state and not the frame's
      // IsEnabled overload that takes a command id.
      frameWasEnabled = frame->wxWindow::IsEnabled();
      SCENARIO_CHECK(f, editor.GetParent() == frame);
      SCENARIO_CHECK(f, editor.GetTitle() == "Annotation");
      SCENARIO_CHECK(f, editor.GetEditControl()->GetText() == "Draft");
      editor.GetEditControl()->SetText("Final text");
      editor.Execute(InBuiltEditor::kCmSaveCode);
    });
    SCENARIO_CHECK(f, note.HandleCommand(frame->GetSlate(), Annotation::kEditTextCommand));
    // Cleared so editors opened later are not driven by this scenario's hook.
    InBuiltEditor::SetOpenHook(nullptr);
    // The frame was disabled while the editor was open and is enabled again once it has reported,
    // with the saved text now in the annotation.
    SCENARIO_CHECK(f, !frameWasEnabled);
    SCENARIO_CHECK(f, frame->wxWindow::IsEnabled());
    SCENARIO_CHECK(f, note.GetText() == "Final text");
  });
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  std::filesystem::remove_all(dir);
}
