V123456789   JUAN PEREZ                   
01-00000042 05-03-2024 13:05:27           
SALON 1    JOSE                           
1000000100000002000PIZZA                  
0000000025000001000AGUA MINERAL           
0000000022500001000SERVICIO               
         27.95                            
          0.77                            
         23.20                            
JUAN PEREZ                                
FIN                                       
