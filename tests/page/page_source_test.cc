// The pages' source as the engine receives it from the page server: the comments the pages
// carry as their own texts come through the build step and the server word for word, where
// the pages put them.
#include <gtest/gtest.h>

#include <memory>

#include "page_harness.h"

namespace tavix::test {
namespace {

// What stands inside the first `tag` element of `html` ("style" or "script"), trimmed; the
// element's absence otherwise.
std::string first_block(const std::string& html, const std::string& tag) {
  const size_t open = html.find("<" + tag);
  const size_t start = open == std::string::npos ? open : html.find('>', open);
  const size_t end = start == std::string::npos ? start : html.find("</" + tag + ">", start);
  if (end == std::string::npos) return "no <" + tag + "> element in " + html.substr(0, 200);
  const std::string inside = html.substr(start + 1, end - start - 1);
  const size_t first = inside.find_first_not_of(" \n");
  if (first == std::string::npos) return "";
  return inside.substr(first, inside.find_last_not_of(" \n") - first + 1);
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

class PageSourceTest : public PageTest {
 protected:
  // The bytes of the loaded document as the web view received them, or a text saying why
  // there are none.
  std::string document_source() {
    struct Outcome {
      bool done = false;
      std::string text;
    };
    WebKitWebResource* resource = webkit_web_view_get_main_resource(web_view());
    if (!resource) return "no main resource";
    // Shared with the callback, which may come after a wait that gave up.
    auto outcome = std::make_shared<Outcome>();
    webkit_web_resource_get_data(
        resource, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          std::unique_ptr<std::shared_ptr<Outcome>> out(
              static_cast<std::shared_ptr<Outcome>*>(data));
          gsize length = 0;
          GError* error = nullptr;
          guchar* bytes = webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source),
                                                              result, &length, &error);
          if (bytes) {
            (*out)->text.assign(reinterpret_cast<const char*>(bytes), length);
            g_free(bytes);
          } else {
            (*out)->text = std::string("no data: ") + (error ? error->message : "");
            g_clear_error(&error);
          }
          (*out)->done = true;
        },
        new std::shared_ptr<Outcome>(outcome));
    if (!wait_until([&] { return outcome->done; })) return "the document's data never came";
    return outcome->text;
  }
};

TEST_F(PageSourceTest, PagesKeepTheirOwnCommentsWhereTheyPutThem) {
  load("index.html");
  // The comment heads the page's style block.
  EXPECT_EQ(first_line(first_block(document_source(), "style")), "/* 官网专属样式 */");

  load("download.html");
  EXPECT_EQ(first_line(first_block(document_source(), "script")),
            "// 真实下载由 download 属性的链接直接触发，无需 JS 模拟");

  // The script block holds the comment and nothing else.
  load("mobile/android.html");
  EXPECT_EQ(first_block(document_source(), "script"),
            "// 本页所有入口均为真实可用链接，无需 JS 模拟下载");
}

}  // namespace
}  // namespace tavix::test
