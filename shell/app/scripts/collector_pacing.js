(function () {
  'use strict';
  var settle = 3000;
  var weight = 32 * 1024 * 1024;
  var pending = 0;
  function collectSoon() {
    pending = 0;
    void new ArrayBuffer(weight);
  }
  function acted() {
    if (!pending) pending = setTimeout(collectSoon, settle);
  }
  ['click', 'keydown'].forEach(function (type) {
    addEventListener(type, acted, { capture: true, passive: true });
  });
})();
