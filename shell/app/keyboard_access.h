// Keyboard use of every page without a mouse: the shell adds this script and style sheet to
// every page, outside the page's policy, so that a page written for the mouse needs nothing
// of its own. Shared by every WebKit-based backend.
#pragma once

#include <string_view>

namespace tavix {

// Every element a page makes react to a click (an onclick attribute or property, or a click
// listener added to it) that cannot take focus by itself (a `div`, a link without an address)
// joins the Tab order in document order with a role (link, tab or button) and is activated by
// Enter, and, unless it is a link, by Space without scrolling the page. Its chosen state, kept
// by the page in the class "on" (or "op" for an opened item), is exposed as aria-pressed,
// aria-selected (tabs) or aria-expanded as it changes, wherever the page marks any element of
// that kind with it. Texts, looks and behaviour stay the page's own.
std::string_view keyboard_access_script();

// A visible ring around whatever keyboard focus reaches (:focus-visible); fields keep the
// page's own focus look, and a mouse click shows no ring.
std::string_view focus_ring_style_sheet();

}  // namespace tavix
