#include "app/print_style.h"

namespace tavix {

std::string_view print_style_sheet() {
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
  .site-hd { position: static !important; backdrop-filter: none !important; }
  .card, .stat, tr, img { break-inside: avoid; }
}
)CSS";
}

}  // namespace tavix
