#pragma once
// The settings of Klonra (placeholder; being written).
class indEnviron {
};
