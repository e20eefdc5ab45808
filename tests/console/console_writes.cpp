// Writes what a console finds hardest, every way the lessons write (fputs, puts, putchar, printf,
// fwrite), to standard output and standard error: the course's tests compare it byte for byte
// with writes.stdout.expected and writes.stderr.expected beside this file, on every target
// (check_writes.py). A board's console holds standard output in a buffer of 256 bytes (the
// Cortex-M3's) or frames every byte of its line (the ATmega328P's and the STM32F1's): runs longer
// than the buffer without a line end, lines that end on its last byte, text after the last line
// end of one write, a single byte left at the end, and every byte value, the framing bytes among
// them. Each part starts after a line end, so on an empty buffer.
//
// Its first line of input picks what it does, by its first byte:
//   'p'    all of the above, with the first byte of the next line of input written back after
//          each of the first two runs of 300 bytes: a console that wrote past its buffer may
//          have changed what lies beyond it (the state of its input, say);
//   'o'    lines to standard output and standard error by turns, each stream's line whole before
//          the other's (a board's console sends standard output at each line end, as stdio's
//          line-buffered mode does, so a file that holds both streams has them in that order);
//   'w'    300 bytes in one fwrite() and nothing else: on a host that takes only some of them
//          (a full device, a file at its size limit) the program must fail, and fwrite() must not
//          say that it wrote all 300 while the stream has failed.
#include <cstdio>

namespace {

// `count` letters, A to Z over and over, so that a byte lost or written twice shows.
void letters(char* text, int count)
{
    for (int i = 0; i < count; ++i) {
        text[i] = static_cast<char>('A' + i % 26);
    }
    text[count] = '\0';
}

char text[400];

// The first byte of the next line of input, the rest of the line skipped. On the way, another
// byte is put back and read again, in the middle of the input (where a console that holds its
// input in a buffer puts it back into the buffer): a line says so if it does not come back.
int firstOfLine()
{
    const int first = getchar();
    ungetc('#', stdin);
    if (getchar() != '#') {
        puts("a byte put back in the middle of the input did not come back");
    }
    for (int c = first; c != '\n' && c != EOF;) {
        c = getchar();
    }
    return first;
}

void everyPart()
{
    puts("300 bytes in one fputs, no line end, then a byte of the input:");
    letters(text, 300);
    fputs(text, stdout);
    putchar(firstOfLine());
    fputs("\n", stdout);

    puts("300 bytes by putchar, then a byte of the input:");
    for (int i = 0; i < 300; ++i) {
        putchar(text[i]);
    }
    putchar(firstOfLine());
    putchar('\n');

    puts("300 bytes by printf, then how many bytes it says it wrote:");
    const int written = printf("%s\n", text);
    printf("%d\n", written);

    puts("lines of 255, 256 and 257 bytes, line end included, by fputs and by putchar:");
    for (int length = 255; length <= 257; ++length) {
        letters(text, length - 1);
        text[length - 1] = '\n';
        text[length] = '\0';
        fputs(text, stdout);
        for (int i = 0; i < length; ++i) {
            putchar(text[i]);
        }
    }

    puts("text after a line end in one fputs:");
    fputs("a\nb", stdout);
    fputs("c\n", stdout);
    fputs("d\ne\nf", stdout);
    putchar('\n');

    // Every byte value: 1 to 255 in one string (a string ends at 0), 0 to 255 a byte at a time.
    puts("every byte, by fputs, putchar, printf and fwrite:");
    for (int i = 1; i < 256; ++i) {
        text[i - 1] = static_cast<char>(i);
    }
    text[255] = '\0';
    fputs(text, stdout);
    putchar('\n');
    for (int i = 0; i < 256; ++i) {
        putchar(i);
    }
    putchar('\n');
    printf("%s\n", text);
    unsigned char bytes[256];
    for (int i = 0; i < 256; ++i) {
        bytes[i] = static_cast<unsigned char>(i);
    }
    fwrite(bytes, 1, sizeof bytes, stdout);
    putchar('\n');

    // Standard error between the parts of standard output: a framed line switches streams.
    fputs("every byte on standard error, by fputc, fputs and fprintf:\n", stderr);
    for (int i = 0; i < 256; ++i) {
        fputc(i, stderr);
    }
    fputc('\n', stderr);
    fputs(text, stderr);
    fputc('\n', stderr);
    fprintf(stderr, "%s\n", text);
    fwrite(bytes, 1, sizeof bytes, stderr);
    fputs("\nend\n", stderr);

    // A byte put back into standard input comes out of the next read, once: the input itself
    // has ended by now.
    puts("bytes put back with ungetc (81, 0 and 255), read by getchar and fgetc, then the end:");
    ungetc('Q', stdin);
    const int first = getchar();
    ungetc(0, stdin);
    const int second = getchar();
    ungetc(255, stdin);
    const int third = fgetc(stdin);
    printf("%d %d %d %s\n", first, second, third, getchar() == EOF ? "EOF" : "no end");

    // One byte after the last line end: what the console holds at the end goes out, however little.
    puts("the last line, one byte long, with no line end:");
    putchar('z');
}

void inTurns()
{
    puts("one, by puts");
    fputs("E1\n", stderr);
    fputs("two, by fputs\n", stdout);
    fputs("E2\n", stderr);
    putchar('3');
    putchar('\n');
    fputs("E3\n", stderr);
    printf("%d, by printf\n", 4);
    fputs("E4\n", stderr);
    fputs("five\nsix, two lines in one fputs\n", stdout);
    fputs("E5\n", stderr);
}

void oneWrite()
{
    letters(text, 300);
    const size_t written = fwrite(text, 1, 300, stdout);
    if (written == 300 && ferror(stdout)) {
        fputs("fwrite() said that it wrote all 300 bytes, yet the stream has failed\n", stderr);
    }
}

} // namespace

int main()
{
    const int mode = firstOfLine();
    if (mode == 'o') {
        inTurns();
    } else if (mode == 'w') {
        oneWrite();
    } else if (mode == 'p') {
        everyPart();
    }
    return 0;
}
