// The shell's own scripts and style sheets, which the web view adds to every page outside the
// page's policy so that a page needs nothing of its own for them. They are the files of
// app/scripts/, compressed into the client by the build step with the constants they share with
// the C++ code written in. Shared by every WebKit-based backend.
#pragma once

#include <string>
#include <string_view>

#include "core/asset_store.h"

namespace tavix {

// The files of app/scripts/, keyed "/" + their names.
const AssetStore& shell_scripts();

// A click in the body on a link (or inside one) whose resolved address starts with one of the
// outside prefixes ("http://", "https://", "mailto:", "tel:") and that opens a new window
// (target "_blank", or no target and a head `base` with target "_blank"; in any case, as
// browsers read target keywords) cancels the page's navigation and asks the shell to open the
// address. Every other link is left to the page.
std::string shell_page_script();

// Keyboard use of every page without a mouse. Every element a page makes react to a click (an
// onclick attribute or property, or a click listener added to it) that cannot take focus by
// itself (a `div`, a link without an address) joins the Tab order in document order with a role
// (link, tab or button) and is activated by Enter, and, unless it is a link, by Space without
// scrolling the page. Its chosen state, kept by the page in the class "on" (or "op" for an
// opened item), is exposed as aria-pressed, aria-selected (tabs) or aria-expanded as it
// changes, wherever the page marks any element of that kind with it. Texts, looks and behaviour
// stay the page's own.
std::string keyboard_access_script();

// A visible ring around whatever keyboard focus reaches (:focus-visible); fields keep the
// page's own focus look, and a mouse click shows no ring.
std::string focus_ring_style_sheet();

// The engine collects a page's garbage when its scripts have allocated enough. A page that
// mostly changes its document (the console switching views) allocates little in script, but
// every change leaves engine objects for the collector (styles, animations, the events and
// lists that held them), far heavier than their script side: the collector never ran, and the
// page's process grew by megabytes with each hundred switches, for good. A few seconds after the
// user clicks or types, and at most once in those seconds, this script allocates one large
// buffer that is never written and dropped at once: it weighs in the collector's pace and costs
// neither memory nor time. A page at rest runs nothing.
std::string collector_pacing_script();

// Reduced motion: when the desktop asks for less animation (the engine then matches
// `prefers-reduced-motion: reduce`), every animation and transition ends at once. An endless one
// (a pulsing dot, a spinner) comes to rest in its unanimated look; a finite one shows its end.
// Without the setting the sheet changes nothing.
std::string reduced_motion_style_sheet();

// In print media: the console's side bar and top bar are left off and its view runs on over as
// many pages as it needs instead of scrolling inside the window's height; the landing page
// takes its narrow layout, a little smaller, its header scrolling away with the rest and
// without its links; what animates in is shown as it ends; backgrounds and colours print as on
// screen, since tags, figures and charts tell by colour.
std::string print_style_sheet();

// The page's endless animations: paced (paceEndlessAnimations(framesPerSecond)) and stood still
// at their unanimated look while the window rests (restEndlessAnimations(rest)), both called in
// the script world this script runs in. Finite animations, transitions and timers go on as ever.
std::string endless_animations_script();
// Paces endless animations at 10 frames a second, for pages painted on the CPU; added after
// endless_animations_script() in its world.
std::string pace_endless_animations_script();
// The body of the function that brings the page to rest, or out of it, with its argument
// `rest` (a boolean); called in the world of endless_animations_script().
std::string rest_function_body();

}  // namespace tavix
