#include "gtk/web_content/cpu_painting.h"

#include "gtk/web_content/user_content.h"

namespace tavix::gtk {
namespace {

constexpr const char* kCalmEndlessAnimations = R"JS((function () {
  'use strict';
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
  // The engine keeps an animation that script holds for as long as it has a timeline, even once
  // its element has dropped it (a dot in a view that was switched away): each object asked for
  // stayed for good. Those taken here let go of their timeline once cancelled, as an animation
  // is when its element drops it.
  var held = new Set();
  function calm(event) {
    var element = event.target;
    if (!(element instanceof Element) || !endless(element, event)) return;
    element.getAnimations({ subtree: true }).forEach(function (animation) {
      held.add(animation);
      if (animation.animationName !== event.animationName) return;
      var timing = animation.effect && animation.effect.getTiming();
      if (timing && timing.iterations === Infinity && animation.frameRate !== 10) {
        animation.frameRate = 10;
      }
    });
  }
  function release() {
    held.forEach(function (animation) {
      if (animation.playState !== 'idle') return;
      animation.timeline = null;
      held.delete(animation);
    });
  }
  document.addEventListener('animationstart', calm, true);
  document.addEventListener('animationcancel', release, true);
})();
)JS";

// Lets pages give each animation a frame rate of its own; false where the engine cannot.
bool enable_animation_frame_rates(WebKitSettings* settings) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  bool enabled = false;
  for (gsize i = 0; i < webkit_feature_list_get_length(features) && !enabled; ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (g_strcmp0(webkit_feature_get_identifier(feature), "WebAnimationsCustomFrameRate") == 0) {
      webkit_settings_set_feature_enabled(settings, feature, TRUE);
      enabled = true;
    }
  }
  webkit_feature_list_unref(features);
  return enabled;
}

}  // namespace

void paint_on_the_cpu(WebKitSettings* settings, WebKitUserContentManager* manager) {
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  if (enable_animation_frame_rates(settings)) {
    add_document_start_script(manager, kCalmEndlessAnimations);
  }
}

}  // namespace tavix::gtk
