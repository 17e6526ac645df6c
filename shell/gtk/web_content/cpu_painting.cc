/*
 * Sets the engine to paint without hardware acceleration, then adds the pacing script for endless
 * animations if the engine knows the feature that script relies on.
 */
#include "gtk/web_content/cpu_painting.h"

#include "app/shell_scripts.h"
#include "gtk/web_content/user_content.h"

namespace tavix::gtk {
namespace {

// Lets pages give each animation a frame rate of its own; false where the engine cannot.
bool enable_animation_frame_rates(WebKitSettings* settings) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  bool enabled = false;
  // The loop stops at the first match; without one it runs to the end and enabled stays false.
  for (gsize i = 0; i < webkit_feature_list_get_length(features) && !enabled; ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (g_strcmp0(webkit_feature_get_identifier(feature), "WebAnimationsCustomFrameRate") == 0) {
      webkit_settings_set_feature_enabled(settings, feature, TRUE);
      enabled = true;
    }
  }
  // The list is the caller's to release, and only after the loop, since feature is borrowed from
  // it.
  webkit_feature_list_unref(features);
  return enabled;
}

}  // namespace

void paint_on_the_cpu(WebKitSettings* settings, WebKitUserContentManager* manager) {
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  if (enable_animation_frame_rates(settings)) {
    add_document_start_script(manager, pace_endless_animations_script(), kShellScriptWorld);
  }
}

}  // namespace tavix::gtk
