(function () {
  'use strict';
  // Elements that take focus and answer Enter without help.
  var focusable = 'a[href], area[href], button, input, select, textarea, summary, iframe, ' +
      '[contenteditable]';
  // The page's class for a chosen state, and the attribute that tells it.
  var states = [{ name: 'on', attribute: 'aria-pressed', tab: 'aria-selected' },
                { name: 'op', attribute: 'aria-expanded', tab: 'aria-expanded' }];
  var reachable = new WeakMap();  // element -> the states it exposes
  var pending = [];
  var ready = false;

  function isTab(element) {
    return Array.prototype.some.call(element.classList, function (name) {
      return /(^|-)tab$/.test(name);
    });
  }

  function roleOf(element) {
    if (element.localName === 'a') return 'link';
    return isTab(element) ? 'tab' : 'button';
  }

  // An element has a state when it, or any element of its kind (its first class), carries it.
  function statesOf(element, role) {
    var kind = element.classList[0];
    return states.filter(function (state) {
      if (role === 'link') return false;
      if (element.classList.contains(state.name)) return true;
      return !!kind && !!document.querySelector('.' + CSS.escape(kind) + '.' + state.name);
    });
  }

  function show(element) {
    var role = element.getAttribute('role');
    (reachable.get(element) || []).forEach(function (state) {
      var attribute = role === 'tab' ? state.tab : state.attribute;
      var chosen = String(element.classList.contains(state.name));
      if (element.getAttribute(attribute) !== chosen) element.setAttribute(attribute, chosen);
    });
  }

  function enable(element) {
    if (reachable.has(element) || !element.isConnected) return;
    if (element.matches(focusable)) return;
    if (!element.hasAttribute('tabindex')) element.tabIndex = 0;
    if (!element.hasAttribute('role')) element.setAttribute('role', roleOf(element));
    var role = element.getAttribute('role');
    if (role === 'tab' && element.parentElement && !element.parentElement.hasAttribute('role')) {
      element.parentElement.setAttribute('role', 'tablist');
    }
    reachable.set(element, statesOf(element, role));
    show(element);
  }

  function reacts(element) {
    if (!(element instanceof HTMLElement)) return;
    if (element === document.documentElement || element === document.body) return;
    if (ready) enable(element); else pending.push(element);
  }

  function withHandlers(root) {
    if (!(root instanceof Element)) return;
    if (root.hasAttribute('onclick')) reacts(root);
    Array.prototype.forEach.call(root.querySelectorAll('[onclick]'), reacts);
  }

  var addListener = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function addEventListener(type) {
    if (type === 'click') reacts(this);
    return addListener.apply(this, arguments);
  };
  var onclick = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'onclick');
  if (onclick && onclick.set) {
    Object.defineProperty(HTMLElement.prototype, 'onclick', {
      configurable: true,
      enumerable: onclick.enumerable,
      get: onclick.get,
      set: function (handler) {
        if (handler) reacts(this);
        onclick.set.call(this, handler);
      }
    });
  }

  function start() {
    ready = true;
    withHandlers(document.documentElement);
    pending.splice(0).forEach(enable);
    new MutationObserver(function (records) {
      records.forEach(function (record) {
        if (record.type === 'childList') {
          Array.prototype.forEach.call(record.addedNodes, withHandlers);
        } else if (record.attributeName === 'onclick') {
          withHandlers(record.target);
        } else if (reachable.has(record.target)) {
          show(record.target);
        }
      });
    }).observe(document, { childList: true, subtree: true, attributes: true,
                           attributeFilter: ['class', 'onclick'] });
  }
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start);
  } else {
    start();
  }

  document.addEventListener('keydown', function (event) {
    var element = event.target;
    if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
    if (!reachable.has(element)) return;
    var space = event.key === ' ' && element.getAttribute('role') !== 'link';
    if (event.key !== 'Enter' && !space) return;
    event.preventDefault();  // Space would scroll the page
    if (!event.repeat || event.key === 'Enter') element.click();
  });
})();
