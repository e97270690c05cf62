#pragma once

namespace quilloa {

// The version this program keeps its stores at (see SchemaVersion), apart from the steps that
// reach it, so that a message can name it without pulling in a store.
struct SchemaLevel
{
    static constexpr int kCurrent = 3;
    // Store files are stamped only with the steps that change them, so that an older program
    // still opens a file this one opened when nothing in the file changed.
    static constexpr int kFileCurrent = 1;
};

} // namespace quilloa
