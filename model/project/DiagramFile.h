// The diagram file: one object stream (magic 0x7ABBFAB0, version 576, product code 1) whose root
// is the ClassDiagram; binary for names ending in W (".qdw"), labelled text otherwise (".qdm").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ClassDiagram;

constexpr uint32_t kDiagramFileMagic = 0x7ABBFAB0;
constexpr int32_t kDiagramVersionKey = 5;
constexpr int16_t kDiagramFileVersion = 576;
constexpr uint16_t kDiagramProductCode = 1;

// Binary when the last letter of the name, upper-cased, is W.
bool IsBinaryDiagramPath(const std::string& path);

enum class DiagramSaveOutcome {
  Unchanged,  // the file already held these bytes
  Written,
  ReadOnly,  // the file is read-only: the user was told, nothing written
  Failed,    // the write failed: the user was told, the old file is as it was
  Kept,      // another program changed the file and the user chose to keep its version
};
inline bool IsSaved(DiagramSaveOutcome o) {
  return o == DiagramSaveOutcome::Unchanged || o == DiagramSaveOutcome::Written;
}

// The whole stream in memory. Objects without a uoid get one; when any did, the stream is
// written a second time so that its header carries the final counter. passes tells how often.
std::string BuildDiagramBytes(ClassDiagram& diagram, bool text, int* passes = nullptr);
// The writer: the stream goes to path through the write-if-changed helper.
DiagramSaveOutcome SaveDiagramFile(ClassDiagram& diagram, const std::string& path, int* passes = nullptr);
// The same, asking mayOverwrite (when given) before a file that holds other bytes is replaced.
DiagramSaveOutcome SaveDiagramFile(ClassDiagram& diagram, const std::string& path, int* passes,
                                   const std::function<bool(const std::string& path)>& mayOverwrite);

enum class DiagramReadStatus {
  Loaded,
  NotDiagram,  // wrong magic or an unreadable header
  Newer,       // a format this program cannot read (the user was told)
  WrongRoot,   // the root object is not a class diagram
  Damaged,     // reading the objects failed (why holds the reason)
};

struct DiagramReadResult {
  std::unique_ptr<ClassDiagram> diagram;
  DiagramReadStatus status = DiagramReadStatus::NotDiagram;
  int16_t version = 0;
  std::string why;
};

// The reader over bytes in memory. title names the file in the messages it shows (a foreign
// product code, a format too new, the relationship access-methods question for old files).
// The global format version is set for the read and restored however it ends. A quiet read (of a
// diagram only looked into) shows nothing and asks nothing, so leaves the question's answer as it
// was.
DiagramReadResult ReadDiagramBytes(std::string bytes, bool text, const std::string& title, bool quiet = false);
