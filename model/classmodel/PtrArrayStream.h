// The stream form of a PtrArray: braces round the entries in the text form, a 16-bit count
// before them in the binary form.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "model/classmodel/PtrArray.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

// The count field's limit: an array never holds more entries in a stream.
constexpr std::size_t kMaxStreamedArrayEntries = 65535;

// A null array is written as an empty one.
template <class T>
void WritePointerArray(ObjOutputStream& out, const PtrArray<T>* array) {
  std::size_t n = array ? array->size() : 0;
  if (n > kMaxStreamedArrayEntries)
    ThrowZeps("Pointer array too long to store: " + std::to_string(n) + " entries");
  if (out.IsText())
    out.WriteBrace(true);
  else
    out << static_cast<uint16_t>(n);
  for (std::size_t i = 0; i < n; ++i) out.WriteObject((*array)[i]);
  if (out.IsText()) out.WriteBrace(false);
}

// Reads entries into array, making it (room 3, growth 3, owning as given) when it is missing.
// Entries that read as null or as another class are skipped. An owning array takes its
// entries through the owned-object read, so it never takes an object owned elsewhere; the
// entries of a non-owning array must be owned by someone else in the same read.
template <class T, class OnEntry>
void ReadPointerArray(ObjInputStream& in, PtrArray<T>*& array, bool owningWhenMade, OnEntry onEntry) {
  const bool owning = array != nullptr ? array->OwnsElements() : owningWhenMade;
  auto readEntry = [&]() -> T* { return owning ? in.ReadOwnedObjectAs<T>() : in.ReadReferenceAs<T>(); };
  // The owning check keeps the entries in a hash set: a search of the array for every entry
  // would make a long list's read quadratic.
  std::unordered_set<const T*> seen;
  bool seeded = false;
  auto add = [&](T* item) {
    if (item == nullptr) return;
    if (array == nullptr) array = new PtrArray<T>(3, 3, owningWhenMade);
    if (array->OwnsElements()) {
      if (!seeded) {
        for (std::size_t i = 0; i < array->size(); ++i) seen.insert((*array)[i]);
        seeded = true;
      }
      if (!seen.insert(item).second) ThrowZeps("Damaged list: one object listed twice");
    }
    onEntry(item);
    array->Add(item);
  };
  if (in.IsText()) {
    if (in.NextToken() != kTokenOpenBrace) {
      in.CheckInput();
      ThrowZeps("Damaged list: opening brace expected");
    }
    for (std::size_t n = 0;; ++n) {
      int token = in.NextToken();
      if (token == kTokenCloseBrace) break;
      in.CheckInput();
      if (token == kTokenNone || n >= kMaxStreamedArrayEntries)
        ThrowZeps("Damaged list: closing brace expected");
      in.PushBackToken();
      add(readEntry());
    }
  } else {
    uint16_t count = 0;
    in >> count;
    in.CheckInput();
    for (uint16_t i = 0; i < count; ++i) add(readEntry());
  }
  in.CheckInput();
}

template <class T>
void ReadPointerArray(ObjInputStream& in, PtrArray<T>*& array, bool owningWhenMade = true) {
  ReadPointerArray(in, array, owningWhenMade, [](T*) {});
}
