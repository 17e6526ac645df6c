// The TAVIX desktop client: one window on the built-in pages, until it closes or the user quits.
#include "gtk/startup/command_line_answer.h"
#include "gtk/startup/run_client.h"

int main(int argc, char** argv) {
  if (std::optional<int> answered = tavix::gtk::answer_command_line(argc, argv)) return *answered;
  return tavix::gtk::run_client();
}
