/*
 * Keeps a JavaScript program as one string, to run in a page ahead of the page's own code: scripts
 * that had already saved setTimeout, Date or alert would go on using the real ones. Its parts
 * share a few variables in one closure. The replaced timer functions only file entries in
 * `timers`, and `advance` takes them out by due time, moving `now`, the value the replaced Date
 * reads too. Reports are posted out as they happen, while counts, looks and the clock wait to be
 * asked for through the frozen `window.__tavixHarness`.
 */
#include "harness_script.h"

namespace tavix::test {

// The view points into a string literal, so it stays valid for the whole run and nobody has to
// free it. The channel name inside is written out by hand and must stay equal to kHarnessChannel;
// tests also call the methods of `__tavixHarness` by name from strings. A rename on one side still
// compiles and fails only in the page.
std::string_view harness_script() {
  // With an interval of 1000 set at 0, advance(2500) runs it at 1000 and 2000, then leaves the
  // clock at 2500 and the next run due at 3000. An entry is re-armed or deleted before its
  // callback runs, so a callback can clear its own interval. A zero interval is re-armed 1 ms
  // later, which keeps the clock moving; zero timeouts that renew themselves end in the thrown
  // error. `settled` uses the real setTimeout, since a virtual one would wait for the next
  // advance.
  return R"JS((function () {
  'use strict';
  var channel = window.webkit.messageHandlers.tavixHarness;
  function report(kind, text) { channel.postMessage({ kind: kind, text: String(text) }); }

  window.addEventListener('securitypolicyviolation', function (e) {
    report('violation', e.effectiveDirective + ' refused ' + (e.blockedURI || 'inline') +
        (e.sample ? ' "' + e.sample + '"' : '') + ' in ' + e.sourceFile + ':' + e.lineNumber);
  }, true);
  window.addEventListener('error', function (e) {
    if (e instanceof ErrorEvent) report('error', e.message + ' in ' + e.filename + ':' + e.lineno);
  }, true);
  window.addEventListener('unhandledrejection', function (e) {
    report('error', 'unhandled rejection: ' + (e.reason && e.reason.stack || e.reason));
  });

  // What the page shows behind each of its messages, looked at as the message opens: the
  // page has done by then all it does before the message, and the user reads the message over
  // it. The look is the test's own function (lookBehind), or nothing.
  var lookBehind = null, behind = [];
  ['alert', 'confirm', 'prompt'].forEach(function (name) {
    var open = window[name];
    window[name] = function () {
      behind.push(lookBehind ? String(lookBehind()) : '');
      return open.apply(window, arguments);
    };
  });

  var releases = 0, keyups = 0;
  // Pointer events reach disabled controls too, where mouse events do not.
  window.addEventListener('pointerup', function () { releases++; }, true);
  window.addEventListener('keyup', function () { keyups++; }, true);

  var realSetTimeout = window.setTimeout.bind(window);
  var RealDate = Date;
  var now = RealDate.now();
  var timers = new Map();
  var nextId = 1;
  var sequence = 0;

  function schedule(callback, delay, args, repeat) {
    var id = nextId++;
    var wait = Math.max(0, Number(delay) || 0);
    timers.set(id, { callback: callback, args: args, wait: wait, due: now + wait,
                     order: sequence++, repeat: repeat });
    return id;
  }
  function nextDue(limit) {
    var found = null;
    timers.forEach(function (timer, id) {
      if (timer.due > limit) return;
      if (!found || timer.due < found.timer.due ||
          (timer.due === found.timer.due && timer.order < found.timer.order)) {
        found = { id: id, timer: timer };
      }
    });
    return found;
  }

  window.setTimeout = function (callback, delay) {
    return schedule(callback, delay, Array.prototype.slice.call(arguments, 2), false);
  };
  window.setInterval = function (callback, delay) {
    return schedule(callback, delay, Array.prototype.slice.call(arguments, 2), true);
  };
  window.clearTimeout = window.clearInterval = function (id) { timers.delete(id); };

  function VirtualDate() {
    if (!new.target) return new RealDate(now).toString();
    var args = Array.prototype.slice.call(arguments);
    return args.length ? new (Function.prototype.bind.apply(RealDate, [null].concat(args)))()
                       : new RealDate(now);
  }
  VirtualDate.prototype = RealDate.prototype;
  VirtualDate.now = function () { return now; };
  VirtualDate.parse = RealDate.parse;
  VirtualDate.UTC = RealDate.UTC;
  window.Date = VirtualDate;

  Object.defineProperty(window, '__tavixHarness', { value: Object.freeze({
    // Runs every timer that falls due within ms, in due order, with the clock at its due time.
    advance: function (ms) {
      var target = now + Math.max(0, Number(ms) || 0);
      for (var runs = 0; ; runs++) {
        if (runs > 100000) throw new Error('timers keep rescheduling themselves');
        var next = nextDue(target);
        if (!next) break;
        now = next.timer.due;
        if (next.timer.repeat) {
          next.timer.due = now + Math.max(1, next.timer.wait);
          next.timer.order = sequence++;
        } else {
          timers.delete(next.id);
        }
        if (typeof next.timer.callback !== 'function') {
          // The page's policy allows no code from strings.
          report('violation', 'script-src refused a timer given as text');
          continue;
        }
        try {
          next.timer.callback.apply(window, next.timer.args);
        } catch (e) {
          report('error', 'in a timer: ' + (e && e.stack || e));
        }
      }
      now = target;
    },
    pending: function () { return timers.size; },
    // The ordering probe: resolves once a task queued behind everything the page had queued
    // when it was asked (event handlers, scheduled navigations, the next frame) has run.
    settled: function () {
      return new Promise(function (done) {
        requestAnimationFrame(function () { realSetTimeout(function () { done(true); }, 0); });
      });
    },
    lookBehind: function (look) { lookBehind = look; behind = []; },
    behind: function () { return behind.slice(); },
    releases: function () { return releases; },
    keyups: function () { return keyups; }
  }) });
})();
)JS";
}

}  // namespace tavix::test
