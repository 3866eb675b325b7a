/*
 * Steps through the scripted values by a growing index taken modulo the list size; an empty list
 * gives 0.0 before that modulo could divide by zero.
 */
#include "fakes.h"

double SequenceRandom::next()
{
    if (values.isEmpty())
        return 0.0;
    const double v = values.at(at % values.size());
    ++at;
    return v;
}
