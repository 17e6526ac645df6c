#include "gtk/web_content/cpu_painting.h"

#include "gtk/web_content/user_content.h"

namespace tavix::gtk {
namespace {

constexpr const char* kCalmEndlessAnimations = R"JS((function () {
  'use strict';
  // Only elements with an endless animation listen for animation starts. Every start that
  // reaches a listener becomes an event object that only a full collection frees, and every view
  // switch restarts the animations of the view it opens: with one listener on the document for
  // all of them (each view's fade-in and rising figures), the web process's memory grew by about
  // 20 kB a switch. The listeners are placed once the document is parsed, so an element that
  // gains an endless animation later (added, or given another class) keeps the display's rate.
  var pseudoElements = [null, '::before', '::after'];
  var endlessNames = new WeakMap();

  function namesOf(style) {
    var names = style.animationName.split(',');
    var counts = style.animationIterationCount.split(',');
    return names.filter(function (name, index) {
      return counts[index % counts.length].trim() === 'infinite';
    }).map(function (name) { return name.trim(); });
  }
  function stepCalmly(animation) {
    if (animation.frameRate !== 10) animation.frameRate = 10;
  }
  function calm(event) {
    var names = endlessNames.get(event.currentTarget);
    if (event.target !== event.currentTarget || names.indexOf(event.animationName) < 0) return;
    event.target.getAnimations({ subtree: true }).forEach(function (animation) {
      if (animation.animationName === event.animationName) stepCalmly(animation);
    });
  }
  function listen() {
    document.querySelectorAll('*').forEach(function (element) {
      var names = [];
      pseudoElements.forEach(function (pseudo) {
        names = names.concat(namesOf(getComputedStyle(element, pseudo)));
      });
      if (names.length === 0) return;
      endlessNames.set(element, names);
      element.addEventListener('animationstart', calm);
    });
    // Animations that started before the listeners were there.
    document.getAnimations().forEach(function (animation) {
      var timing = animation.effect && animation.effect.getTiming();
      if (timing && timing.iterations === Infinity) stepCalmly(animation);
    });
  }
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', listen, { once: true });
  } else {
    listen();
  }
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
