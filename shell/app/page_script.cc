/*
 * Builds the page script once, on the first call, by splicing the channel name, the outside
 * prefixes and the open command into its text, so that script and bridge use the same names. In a
 * page without the channel it adds no listener; otherwise one click listener does all the work.
 */
#include "app/page_script.h"

#include <string>

#include "core/outside_schemes.h"

namespace tavix {

std::string_view shell_page_script() {
  // Static because the returned view points into it. The values are spliced in as they are, so a
  // single quote in one would end its JavaScript string.
  static const std::string script = R"JS((function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers[')JS" + std::string(kMessageChannel) + R"JS('];
  if (!channel) return;
  var outside = new RegExp('^()JS" + outside_prefix_alternatives() + R"JS()');

  function send(command, argument) {
    return channel.postMessage({ command: command, argument: argument });
  }

  function enclosingLink(node) {
    for (; node; node = node.parentNode) {
      if (node instanceof HTMLAnchorElement) return node;
    }
    return null;
  }

  function opensNewWindow(link) {
    if (link.target) return link.target.toLowerCase() === '_blank';
    var bases = document.head ? document.head.querySelectorAll('base') : [];
    return Array.prototype.some.call(bases, function (base) {
      return base.target.toLowerCase() === '_blank';
    });
  }

  document.addEventListener('click', function (event) {
    if (!document.body || !document.body.contains(event.target)) return;
    var link = enclosingLink(event.target);
    if (!link || !outside.test(link.href) || !opensNewWindow(link)) return;
    event.preventDefault();
    send(')JS" + std::string(kOpenCommand) + R"JS(', link.href).catch(function () {});
  });
})();
)JS";
  return script;
}

}  // namespace tavix
