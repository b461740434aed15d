// The diagram properties dialog's rules: the file name a new diagram's name proposes, the
// checks on that file, what OK stores, and the conversion of a binary .qdw file to .qdm.
#pragma once

#include <string>

class ClassDiagram;
class ClassDiagramRef;

struct DiagramPropertiesValues {
  std::string name;         // 102
  std::string fileName;     // 112: without extension for a new diagram
  std::string description;  // 103
  std::string notes;        // 108
  std::string analyst;      // 106
  std::string package;      // 109, package form
};

class DiagramPropertiesModel {
public:
  // ref must hold a loaded diagram.
  DiagramPropertiesModel(ClassDiagramRef& ref, bool newDiagram);

  DiagramPropertiesValues Load() const;
  // The name with every character dropped that is not a letter, a digit, '_', ' ' or '-'.
  static std::string FileNameFromName(const std::string& name);
  // The close check followed by the store; false when the dialog must stay open (the user has
  // been told why and nothing was stored).
  bool Close(const DiagramPropertiesValues& values);

  // The texts the dialog shows.
  static constexpr const char* kRenameText =
      "To rename a diagram file:\n\r1. Close the Diagram Properties form.\n\r2. Use your revision control system or "
      "Windows Explorer to rename the file to the desired name.\n\r3. Choose 'Project | Refresh diagram list for "
      "this project'.\n\r\n\rYour renamed diagram will then use the new filename to for its storage.";
  static constexpr const char* kRenameCaption = "Renaming a diagram file";
  static constexpr const char* kPackageHint =
      "Default package for new classes added to this diagram, eg., com.acme.clients.coyote";

private:
  bool CheckNewFile(const DiagramPropertiesValues& values);
  void ConvertBinaryFile();
  std::string PathInProject(const std::string& fileName) const;

  ClassDiagramRef& ref_;
  ClassDiagram* diagram_;
  bool new_;
};
