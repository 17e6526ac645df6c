# Who the client is, in one place: the built-in configuration (shell/core/identity.h.in), the
# desktop entry, the AppStream file and the package are all written from these values and the
# project's version.
set(TAVIX_APP_ID "cn.korvane.tavix")  # bundle id; also the desktop entry, icon and window class
set(TAVIX_PRODUCT_NAME "TAVIX智能获客系统")
set(TAVIX_SHORT_DESCRIPTION "TAVIX 智能获客系统 桌面客户端")
set(TAVIX_PUBLISHER "北京柯纬数智科技有限公司")
set(TAVIX_COPYRIGHT "© 2026 北京柯纬数智科技有限公司")
