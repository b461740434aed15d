// Fixture projects for the application tests, built through the model API in the test process
// (never inside the program under test): a project file with diagram files of plain classes,
// and the settings history that names the diagram last shown.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct FixtureDiagram {
  std::string fileName;  // e.g. "first.qdm"
  std::string name;      // the diagram's display name
  int classes = 0;
  int32_t left = 30;                       // where the first class starts; what the new diagram holds moves
  int32_t top = 30;                        // along by the distance from 30
  std::vector<std::string> packages = {};  // the package of class i; "fixture" for the others
};

// Writes folder/project.qdtprj with the diagrams (each saved to its file) and records in the
// settings of configDir that lastDiagram was the one last shown. Answers the project path.
std::string BuildFixtureProject(const std::string& folder, const std::string& configDir,
                                const std::vector<FixtureDiagram>& diagrams, const std::string& lastDiagram);

// The bytes of a file ("" when it cannot be read).
std::string FileBytes(const std::string& path);

struct DiagramSummary {
  bool loaded = false;
  std::vector<std::string> classNames;  // in icon order
  std::vector<int32_t> lefts;
  std::vector<int32_t> tops;
  // Associations as the names of their two classes, in icon order.
  std::vector<std::pair<std::string, std::string>> associations;
};
// Reads a diagram file back through the model.
DiagramSummary ReadDiagramSummary(const std::string& path);
