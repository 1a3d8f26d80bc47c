// The players look songs up in AdPlug's database, which the HSC player alone
// never fills; defining it here keeps the other players out of the module.
#include <adplug.h>

CAdPlugDatabase* CAdPlug::database = nullptr;
