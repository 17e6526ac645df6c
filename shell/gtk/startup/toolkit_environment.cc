#include "gtk/startup/toolkit_environment.h"

#include <cstdlib>

namespace tavix::gtk {

std::string light_theme_name(std::string_view theme) {
  for (bool stripped = true; stripped;) {  // "Adwaita-dark:dark" has two
    stripped = false;
    for (std::string_view dark : {":dark", "-dark", "-Dark"}) {
      if (theme.ends_with(dark) && theme.size() > dark.size()) {
        theme.remove_suffix(dark.size());
        stripped = true;
      }
    }
  }
  return std::string(theme);
}

namespace {

std::vector<SettledVariable>& changed() {
  static std::vector<SettledVariable> variables;
  return variables;
}

void change(const char* name, const std::string& value) {
  const char* before = getenv(name);
  changed().push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
  setenv(name, value.c_str(), 1);
}

}  // namespace

const std::vector<SettledVariable>& settled_variables() { return changed(); }

void settle_toolkit_environment() {
  static bool settled = false;
  if (settled) return;
  settled = true;

  // Mesa keeps the shaders it compiles under ~/.cache/mesa_shader_cache; the client writes
  // nothing, and compiling them afresh costs little.
  change("MESA_SHADER_CACHE_DISABLE", "true");

  // Outside a login session there is no session bus to join. GLib would look for one in a
  // stand-in runtime directory that it creates as ~/.cache, then start a bus daemon of its own
  // that writes under ~/.dbus and outlives the client.
  if (!getenv("DBUS_SESSION_BUS_ADDRESS") && !getenv("XDG_RUNTIME_DIR")) {
    change("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  }

  // GTK_THEME overrides every setting the application makes, the light preference included.
  if (const char* theme = getenv("GTK_THEME")) {
    change("GTK_THEME", light_theme_name(theme));
  }
}

}  // namespace tavix::gtk
