/*
 * Starts the application, creates Form1 and runs it; any exception that gets this far is shown,
 * and main still returns 0.
 */
#include "TForm1.h"

int main()
{
    try {
        Application->Initialize();
        Application->CreateForm(&Form1);
        Application->Run();
    } catch (Exception &exception) {
        Application->ShowException(exception);
    } catch (...) {
        try {
            throw Exception(QString());
        } catch (Exception &exception) {
            Application->ShowException(exception);
        }
    }
    return 0;
}
