// The one answer of every dialog reached through a seam: the user confirmed (the transfer record
// is filled and may be stored) or cancelled (nothing is to change). Seams answer this instead of
// numbers whose meaning differed from one dialog to the next.
#pragma once

enum class DialogResult { Ok, Cancel };

inline bool Confirmed(DialogResult result) { return result == DialogResult::Ok; }
