/*
 * Holds the print rules as one constant text, so the returned view stays valid for the whole run.
 * Everything sits inside @media print, and !important lets a rule win over the page's ordinary
 * declarations.
 */
#include "app/print_style.h"

namespace tavix {

std::string_view print_style_sheet() {
  // A box that scrolls within a fixed height would print only its visible part, so the nested
  // containers become plain blocks of free height.
  return R"CSS(
@media print {
  * {
    animation: none !important;
    transition: none !important;
    -webkit-print-color-adjust: exact !important;
    print-color-adjust: exact !important;
  }
  .app > .side, .main > .top { display: none !important; }
  .app, .app > .main, .main > .view {
    display: block !important;
    height: auto !important;
    overflow: visible !important;
  }
  /* The engine lays a page out at the paper's width but picks its media rules by the window's,
     and shrinks nothing that overflows: the landing page takes its own narrow layout on paper,
     a little smaller, and leaves off the links that lead nowhere from paper. */
  html:has(> body > .site-hd) { zoom: .8; }
  .site-hd { position: static !important; backdrop-filter: none !important; }
  .site-hd .nav { display: none !important; }
  .hero-in { grid-template-columns: 1fr !important; }
  .flow { grid-template-columns: repeat(3, 1fr) !important; }
  .flow-s::after { display: none !important; }
  .ft-g { grid-template-columns: 1fr 1fr !important; }
  .card, .stat, tr, img { break-inside: avoid; }
}
)CSS";
}

}  // namespace tavix
