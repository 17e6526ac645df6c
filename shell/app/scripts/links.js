(function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers['@MESSAGE_CHANNEL@'];
  if (!channel) return;
  var outside = new RegExp('^(@OUTSIDE_PREFIXES@)');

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
    send('@OPEN_COMMAND@', link.href).catch(function () {});
  });
})();
