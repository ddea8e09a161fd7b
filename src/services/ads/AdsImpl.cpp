/*
 * Defines the shared Instance pointer, null until an implementation registers itself.
 */
#include "services/ads/AdsImpl.h"

AdsImpl* AdsImpl::Instance = nullptr;
