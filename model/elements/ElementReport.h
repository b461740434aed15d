// Message reporting for the diagram elements.
#pragma once

#include "model/util/ReportMessage.h"
