// The first program of each Wine session of the course: it does nothing, with no standard
// streams (wine-run, beside this file, starts it so). The session's first program is the one
// that starts Wine's services, which then hold its streams open for as long as Wine's server
// stays; given none, they hold none of a student's program.
int main()
{
    return 0;
}
