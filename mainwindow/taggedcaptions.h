#pragma once
// The language pass of this folder's dialogs: only the controls that carry a text number (a
// "Tag" property that is not empty) take a text; a control without one keeps its own caption.
// (The foundation's generic pass gives an untagged control the text of number 0, "" in
// English, which blanks labels that show data.)
class QWidget;

namespace TaggedCaptions {

// Labels, buttons, check and option boxes and group boxes of the window, in creation order,
// each from its own Tag, with its current caption as the default. Every control on its own.
void Apply(QWidget* window);

} // namespace TaggedCaptions
