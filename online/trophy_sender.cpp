#include "trophy_sender.h"

TrophySender::TrophySender() = default;

TrophySender::~TrophySender() = default;
