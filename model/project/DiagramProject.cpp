// SoftwareProject and DiagramProject: the first parts of the project record.
#include "model/project/DiagramProject.h"

#include "model/classmodel/PtrArrayStream.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/System.h"
#include "model/util/TextUtil.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

// The stream constructor leaves assets_ null and the details empty; Read fills them.
SoftwareProject::SoftwareProject() : assets_(std::make_unique<AssetArray>(3, 3, true)) {}
SoftwareProject::SoftwareProject(ObjInputStream* in) : SoftwareAsset(in) {}
SoftwareProject::~SoftwareProject() = default;

void SoftwareProject::Write(ObjOutputStream& out) { WritePointerArray(out, assets_); }

Pobject* SoftwareProject::Read(ObjInputStream& in) {
  // Read always makes a fresh list, so streams older than version 3 give an empty list rather than
  // none.
  assets_ = std::make_unique<AssetArray>(3, 3, true);
  if (in.GetVersion(-1) >= 3) ReadPointerArray(in, assets_, true);
  return this;
}

namespace {
// Drops everything from the first NUL, then passes size - 1 to CutToBytes, so kDetailSize 301
// keeps at most 300.
std::string Cut(const std::string& text, std::size_t size) {
  return CutToBytes(text.substr(0, text.find('\0')), size - 1);
}
}  // namespace

// Qualified call, so the DiagramProject version runs even though ResetDetails is virtual.
DiagramProject::DiagramProject() { DiagramProject::ResetDetails(); }
DiagramProject::DiagramProject(ObjInputStream* in) : SoftwareProject(in) {}
DiagramProject::~DiagramProject() { GetProjectController().ProjectDestroyed(this); }

void DiagramProject::ResetDetails() {
  author_ = Cut(System::GetUserName(), kDetailSize);
  company_ = Cut(System::GetCompanyName(), kDetailSize);
  projectName_ = "Untitled Project";
  copyright_.clear();
}

void DiagramProject::SetAuthor(const std::string& text) { author_ = Cut(text, kDetailSize); }
void DiagramProject::SetCompany(const std::string& text) { company_ = Cut(text, kDetailSize); }
void DiagramProject::SetProjectName(const std::string& text) { projectName_ = Cut(text, kDetailSize); }
void DiagramProject::SetCopyright(const std::string& text) { copyright_ = Cut(text, kCopyrightSize); }

void DiagramProject::Write(ObjOutputStream& out) {
  SoftwareProject::Write(out);
  out.WriteString(author_);
  out.WriteString(company_);
  out.WriteString(projectName_);
  out.WriteString(copyright_);
}

// Must read in the order Write writes: the asset list first, then the four strings.
Pobject* DiagramProject::Read(ObjInputStream& in) {
  SoftwareProject::Read(in);
  // Streams older than version 4 hold no details; after the stream constructor the strings stay
  // empty.
  if (in.GetVersion(-1) >= 4) {
    author_ = in.ReadStringMax(kDetailSize);
    company_ = in.ReadStringMax(kDetailSize);
    projectName_ = in.ReadStringMax(kDetailSize);
    copyright_ = in.ReadStringMax(kCopyrightSize);
  }
  return this;
}

// An empty path makes DiagramFilePathIn fall back to the file name as listed.
void DiagramProject::MakeFilePath(std::string& out, const std::string&, const std::string&, const std::string&) {
  out.clear();
}
