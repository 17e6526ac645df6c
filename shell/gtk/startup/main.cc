// The TAVIX desktop client: one window on the built-in pages, until it closes or the user quits.
#include "gtk/startup/run_client.h"

int main() { return tavix::gtk::run_client(); }
