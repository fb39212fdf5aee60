#include "model/qm_records.h"

#include <utility>

#include "bitmap/bitmap_worker.h"
#include "model/list_position.h"
#include "util/error.h"
#include "util/limits.h"

namespace quillmate {
namespace {

// Loops over records and fields count in signed 16 bits.
void CheckCountable(std::int32_t count) {
  if (count > kMaxPalmCount) Raise(err::kOverflow);
}

// A new picture for a copied DINK field. A field without a picture (empty, or holding no
// picture) gives a field without a picture; any other value is a type mismatch.
Variant CopyPictureValue(const Variant& value) {
  if (value.IsEmpty() || (value.IsPictureValue() && !value.HoldsPicture())) {
    return Variant::NoPicture();
  }
  return Variant(frmBitmap().gpCopyPic(value.ToPicture(), true));
}

}  // namespace

qmRecordPtr qmRecords::NewRecord() const {
  auto record = std::make_shared<qmRecord>();
  record->Fields = qmFields(Structure.SharedSettings());
  return record;
}

qmRecordPtr qmRecords::Item(const Variant& vntIndexKey) const {
  // The record list has no keys: text is no position.
  if (vntIndexKey.IsText()) Raise(err::kInvalidCall);
  return records_[PositionIndex(vntIndexKey, records_.size())];
}

void qmRecords::AddRecord(qmRecordPtr Rec) {
  if (!Rec) Raise(err::kInvalidCall);
  records_.push_back(std::move(Rec));
}

qmRecordPtr qmRecords::Add() {
  auto record = NewRecord();
  if (Structure.Count() > 0) {
    CheckCountable(Structure.Count());
    record->Fields.Reserve(static_cast<std::size_t>(Structure.Count()));
    for (const qmFieldPtr& model : Structure) {
      qmFieldPtr field = record->Fields.Add(model->Name, model->Code);
      field->Value = model->Code == kDINK ? CopyPictureValue(model->Value) : model->Value;
    }
  } else if (!records_.empty()) {
    const qmFields& first = records_.front()->Fields;
    CheckCountable(first.Count());
    record->Fields.Reserve(static_cast<std::size_t>(first.Count()));
    for (const qmFieldPtr& model : first) {
      qmFieldPtr field = record->Fields.AddField(model->Name, model->Code, model->Size);
      if (model->Code == kDINK) {
        field->Value = CopyPictureValue(model->Value);
        // The copy is encoded at its source's depth; the worker's depth of the moment
        // belongs to whatever bitmap it decoded last and may lose colours.
        field->Depth = model->Depth;
      } else {
        field->Value = model->Value;
      }
    }
  }
  records_.push_back(record);
  return record;
}

qmRecordPtr qmRecords::Clone(const Variant& vntIndexKey) {
  const qmRecordPtr source = Item(vntIndexKey);
  CheckCountable(source->Fields.Count());
  auto record = NewRecord();
  record->Fields.Reserve(static_cast<std::size_t>(source->Fields.Count()));
  for (const qmFieldPtr& model : source->Fields) {
    qmFieldPtr field = record->Fields.AddField(model->Name, model->Code, model->Size);
    field->Value = model->Code == kDINK ? CopyPictureValue(model->Value) : model->Value;
  }
  records_.push_back(record);
  return record;
}

void qmRecords::AddField(const std::string& FieldName, std::int32_t FieldCode) {
  for (const qmRecordPtr& record : records_) {
    try {
      record->Fields.Add(FieldName, FieldCode);
    } catch (const QmError&) {
      // A record that has the field keeps its own.
    }
  }
  try {
    Structure.Add(FieldName, FieldCode);
  } catch (const QmError&) {
  }
}

void qmRecords::RemoveField(const std::string& FieldName) {
  const Variant name(FieldName);
  for (const qmRecordPtr& record : records_) {
    try {
      record->Fields.Remove(name);
    } catch (const QmError&) {
      // Records without the field are passed over.
    }
  }
  try {
    Structure.Remove(name);
  } catch (const QmError&) {
  }
}

void qmRecords::SetSelected(bool NewFlag) {
  CheckCountable(Count());
  for (const qmRecordPtr& record : records_) record->Selected = NewFlag;
}

bool qmRecords::AnySelected() const {
  CheckCountable(Count());
  for (const qmRecordPtr& record : records_) {
    if (record->Selected) return true;
  }
  return false;
}

void qmRecords::Remove(const Variant& vntIndexKey) {
  if (vntIndexKey.IsText()) Raise(err::kInvalidCall);
  const std::size_t index = PositionIndex(vntIndexKey, records_.size());
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(index));
}

void qmRecords::RemoveAll() {
  records_.clear();
}

void qmRecords::FillStructure() {
  // Runs over every record, however many: it only tidies up and must not stop.
  for (const qmRecordPtr& record : records_) {
    std::size_t position = 0;
    for (const qmFieldPtr& field : record->Fields) {
      const qmFieldPtr added = AddToStructure(position++, field->Name, field->Code, field->Size);
      // The structure shares the value; a picture is the very same object.
      if (added) added->Value = field->Value;
    }
  }
}

qmFieldPtr qmRecords::AddToStructure(std::size_t position, const std::string& name,
                                     std::int32_t code, std::int16_t size) {
  // Records mostly repeat the names in the structure's order. A name the structure
  // already holds has its key there too, so it would add nothing: skip the key work.
  if (position < static_cast<std::size_t>(Structure.Count()) &&
      Structure.begin()[static_cast<std::ptrdiff_t>(position)]->Name == name) {
    return nullptr;
  }
  try {
    return Structure.AddFieldIfNew(name, code, size);
  } catch (const QmError&) {
    return nullptr;
  }
}

}  // namespace quillmate
