// The part of Log4J that the logging injector's code uses: a project that injects it compiles
// against the real library, the judge against this.
package org.apache.log4j;

public class Logger {
  public static Logger getLogger(Class<?> owner) {
    return new Logger();
  }
}
