#ifndef VORN_PLATFORM_CUTILS_PROPERTY_TABLE_H_
#define VORN_PLATFORM_CUTILS_PROPERTY_TABLE_H_

#include <string>

// Host-only: the table the stand-in answers from. A key set here wins; any
// other key is looked up in the environment under its name in capitals with
// every '.' turned into '_' and the prefix "PROP_", so that
//   PROP_VENDOR_DISPLAY_YATLOGLEVEL=2 ./host
// sets vendor.display.yatloglevel for one run. A test sets or clears keys
// before it loads libvorn-algo at run time, whose units read at load.
namespace platform_properties {

void Set(const std::string& key, const std::string& value);
void Clear(const std::string& key);  // back to the environment's answer

// The environment variable that stands for `key`.
std::string EnvironmentName(const std::string& key);

}  // namespace platform_properties

#endif  // VORN_PLATFORM_CUTILS_PROPERTY_TABLE_H_
