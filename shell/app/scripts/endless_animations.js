// The page's endless animations (a status dot pulsing for as long as the page is open): paced at
// a few frames a second where every frame is painted on the CPU, and stood still while the
// window is not in use. Runs in the shell's own script world, where the shell calls
// paceEndlessAnimations() and restEndlessAnimations().
/* exported paceEndlessAnimations, restEndlessAnimations */
var paceEndlessAnimations;
var restEndlessAnimations;

(function () {
  'use strict';
  var rate = null;      // frames a second of every endless animation, or null for the display's
  var resting = null;   // the animations stood still while the page rests, or null

  function isEndless(animation) {
    var timing = animation.effect && animation.effect.getTiming();
    return !!timing && timing.iterations === Infinity;
  }

  // An animation's object is asked for only when the animation that started is endless: asking
  // the engine for the objects of every animation that starts (a view's fade-in at each switch)
  // made the web process's memory grow with every view a page shows.
  function endless(element, event) {
    var style = getComputedStyle(element, event.pseudoElement || null);
    var names = style.animationName.split(',').map(function (name) { return name.trim(); });
    var counts = style.animationIterationCount.split(',').map(function (count) {
      return count.trim();
    });
    var index = names.indexOf(event.animationName);
    return index >= 0 && counts[index % counts.length] === 'infinite';
  }

  // Paused before its start, an animation shows the element's look without it, as reduced
  // motion does, and asks for no frames.
  function standStill(animation) {
    if (animation.playState !== 'running' && animation.playState !== 'pending') return;
    animation.pause();
    animation.currentTime = -1;
    resting.add(animation);
  }

  // The engine keeps an animation that script holds for as long as it has a timeline, even once
  // its element has dropped it (a dot in a view that was switched away): each object asked for
  // stayed for good. Those taken here let go of their timeline once cancelled, as an animation
  // is when its element drops it.
  var held = new Set();
  function calm(event) {
    var element = event.target;
    if (!rate && !resting) return;
    if (!(element instanceof Element) || !endless(element, event)) return;
    element.getAnimations({ subtree: true }).forEach(function (animation) {
      held.add(animation);
      if (animation.animationName !== event.animationName || !isEndless(animation)) return;
      if (rate && animation.frameRate !== rate) animation.frameRate = rate;
      if (resting) standStill(animation);
    });
  }
  function release() {
    held.forEach(function (animation) {
      if (animation.playState !== 'idle') return;
      animation.timeline = null;
      held.delete(animation);
      if (resting) resting.delete(animation);
    });
  }
  document.addEventListener('animationstart', calm, true);
  document.addEventListener('animationcancel', release, true);

  paceEndlessAnimations = function (framesPerSecond) {
    rate = framesPerSecond;
  };

  restEndlessAnimations = function (rest) {
    if (rest === !!resting) return;
    if (rest) {
      resting = new Set();
      document.getAnimations().forEach(function (animation) {
        if (animation instanceof CSSAnimation && isEndless(animation)) standStill(animation);
      });
      return;
    }
    var still = resting;
    resting = null;
    still.forEach(function (animation) {
      if (animation.playState === 'paused') animation.play();
    });
  };
})();
