// The stream form of a PtrArray: braces round the entries in the text form, a 16-bit count
// before them in the binary form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/classmodel/PtrArray.h"
#include "zeps/FlatHashMap.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

// The count field's limit: an array never holds more entries in a stream.
constexpr std::size_t kMaxStreamedArrayEntries = 65535;

// A null array is written as an empty one.
template <class T>
void WritePointerArray(ObjOutputStream& out, const PtrArray<T>* array) {
  std::size_t n = array ? array->size() : 0;
  if (n > kMaxStreamedArrayEntries) ThrowZeps("Pointer array too long to store: " + std::to_string(n) + " entries");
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
void ReadPointerArray(ObjInputStream& in, std::unique_ptr<PtrArray<T>>& array, bool owningWhenMade, OnEntry onEntry) {
  const bool owning = array != nullptr ? array->OwnsElements() : owningWhenMade;
  auto readEntry = [&]() -> T* { return owning ? in.ReadOwnedObjectAs<T>() : in.ReadReferenceAs<T>(); };
  constexpr std::size_t kSearchedListLength = 16;
  FlatHashMap<const T*, bool> seen;
  bool seeded = false;
  auto add = [&](T* item) {
    if (item == nullptr) return;
    if (array == nullptr) array = std::make_unique<PtrArray<T>>(3, 3, owningWhenMade);
    if (array->OwnsElements()) {
      // A short list is searched; a long one keeps its entries in a hash set, since a search
      // of the array for every entry would make a long list's read quadratic.
      if (!seeded && array->size() < kSearchedListLength) {
        if (array->HasMember(item)) ThrowZeps("Damaged list: one object listed twice");
      } else {
        if (!seeded) {
          for (std::size_t i = 0; i < array->size(); ++i) seen.Set((*array)[i], true);
          seeded = true;
        }
        if (!seen.Insert(item, true).second) ThrowZeps("Damaged list: one object listed twice");
      }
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
      if (token == kTokenNone || n >= kMaxStreamedArrayEntries) ThrowZeps("Damaged list: closing brace expected");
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
void ReadPointerArray(ObjInputStream& in, std::unique_ptr<PtrArray<T>>& array, bool owningWhenMade = true) {
  ReadPointerArray(in, array, owningWhenMade, [](T*) {});
}

template <class T>
void WritePointerArray(ObjOutputStream& out, const std::unique_ptr<PtrArray<T>>& array) {
  WritePointerArray(out, array.get());
}
